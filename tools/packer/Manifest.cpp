/*
 * Turns a manifest, one statement per line, into a set of files held in memory, and writes such a
 * set to disk. "from" chooses the source picture and the defaults for the statements after it; the
 * others cut cells from it or compute masks. Brushes gather in the open sheet, which is packed
 * when the next one begins or the manifest ends. Order therefore matters: a source before its
 * cells, a sheet before its brushes.
 */
#include "tools/packer/Manifest.h"

#include "tools/packer/CursorFile.h"
#include "tools/packer/HexMask.h"
#include "tools/packer/Sheet.h"
#include "tools/packer/Statement.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>

namespace packer {
namespace {

/// Sizes and positions are read as 16-bit numbers, so that their products cannot overflow an int.
using Pair = std::array<std::int16_t, 2>;

constexpr std::uint32_t kDefaultFrameTimeMs = 100;

Pair pairOf(int x, int y)
{
    // The callers pass sides of images or halves of them, at most kMaxSidePx, which fits 16 bits.
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

/// Carries out a manifest's statements in order.
class Builder {
public:
    explicit Builder(std::filesystem::path sourceFolder) : m_sourceFolder(std::move(sourceFolder)) {}

    // Takes its own copy, since reading a statement uses up its words.
    void run(Statement statement)
    {
        const std::string& verb = statement.verb();
        // Returns before the check for leftover words: what follows the name are defaults for
        // later statements.
        if (verb == "from")
            return selectSource(statement);
        if (verb == "sheet")
            beginSheet(statement);
        else if (verb == "brush")
            addBrush(statement);
        else if (verb == "picture")
            addPicture(statement);
        else if (verb == "cursor")
            addCursor(statement);
        else if (verb == "masks")
            addMasks(statement);
        else if (!verb.empty())
            throw std::runtime_error("unknown statement \"" + verb + "\"");
        statement.requireAllTaken();
    }

    Files finish()
    {
        endSheet();
        return std::move(m_files);
    }

private:
    struct OpenSheet {
        std::string imagePath;
        std::string brushPath;
        std::vector<BrushSource> brushes;
    };

    void selectSource(Statement& statement)
    {
        const std::string name = statement.takeOperand();
        // A source named again is not decoded again.
        if (!m_sources.contains(name))
            m_sources.emplace(name, Image::load(m_sourceFolder / name));
        // Entries of a map stay where they are, so the pointer holds when more sources are added.
        m_source = &m_sources.at(name);
        // Copied after the name was taken, so that later statements inherit just the options. A
        // new "from" replaces the earlier defaults altogether.
        m_defaults = statement;
    }

    /// The cell that the statement names, and for an animation the cells to its right.
    std::vector<Image> takeCells(Statement& statement, int count) const
    {
        if (!m_source)
            throw std::runtime_error("no \"from\" statement has named a source yet");
        // Without a "cell" the whole source is one cell.
        const auto [width, height] = statement.takeNumbers("cell", pairOf(m_source->width(), m_source->height()));
        // Counts in cells, not pixels: with cells of 64 by 32, "at" 2 and 1 begins at pixel (128,
        // 32).
        const auto [column, row] = statement.takeNumbers("at", Pair{});
        std::vector<Image> cells;
        cells.reserve(static_cast<std::size_t>(std::max(count, 0)));
        // An animation that runs past the right edge of the source fails in `crop`.
        for (int i = 0; i < count; ++i)
            cells.push_back(m_source->crop({(column + i) * width, row * height, width, height}));
        return cells;
    }

    void beginSheet(Statement& statement)
    {
        // Must come first, as the next line replaces the open sheet together with its brushes.
        endSheet();
        // Braces evaluate from left to right, so the first operand is the image's path and the
        // second the brush file's.
        m_sheet = OpenSheet{statement.takeOperand(), statement.takeOperand(), {}};
    }

    void endSheet()
    {
        // Nothing is open before the first "sheet", nor in a manifest without one.
        if (!m_sheet)
            return;
        PackedSheet packed = packSheet(m_sheet->brushes, m_sheet->imagePath);
        addFile(m_sheet->imagePath, packed.image.encodePng());
        addFile(m_sheet->brushPath, std::move(packed.brushFile));
    }

    void addBrush(Statement& statement)
    {
        if (!m_sheet)
            throw std::runtime_error("no \"sheet\" statement has begun a sheet yet");
        BrushSource brush;
        brush.name = statement.takeOperand();
        // The set outlives the sheets, so a name must be unique in the whole manifest.
        if (!m_brushNames.insert(brush.name).second)
            throw std::runtime_error("there is a brush \"" + brush.name + "\" already");
        // Before any option is read, so that those of the "from" statement can stand in for
        // missing ones.
        statement.inherit(m_defaults);

        brush.frames = takeCells(statement, statement.takeNumber<std::uint8_t>("frames", 1));
        if (brush.frames.empty())
            throw std::runtime_error("a brush needs a frame");
        brush.material = statement.takeText("material", brush.material);
        brush.keepsMargins = statement.takeFlag("whole");
        const Image& frame = brush.frames.front();
        // The middle of the first frame unless stated: (32, 16) for 64 by 32.
        brush.anchor = statement.takeNumbers("anchor", pairOf(frame.width() / 2, frame.height() / 2));
        brush.offset = statement.takeNumbers("offset", brush.offset);
        brush.depth = statement.takeNumber("depth", brush.depth);
        brush.frameTimeMs = statement.takeNumber("frame-time", kDefaultFrameTimeMs);
        brush.pauseMs = statement.takeNumbers("pause", brush.pauseMs);
        brush.spinDegreesPerSecond = statement.takeNumber("spin", brush.spinDegreesPerSecond);
        brush.loops = statement.takeFlag("loop");
        brush.mirrorsAtRandom = statement.takeFlag("random-mirror");
        brush.scalesAtRandom = statement.takeFlag("random-scale");
        brush.turnsAtRandom = statement.takeFlag("random-rotation");
        m_sheet->brushes.push_back(std::move(brush));
    }

    void addPicture(Statement& statement)
    {
        const std::string path = statement.takeOperand();
        statement.inherit(m_defaults);
        addFile(path, takeCells(statement, 1).front().encodePng());
    }

    void addCursor(Statement& statement)
    {
        const std::string path = statement.takeOperand();
        statement.inherit(m_defaults);
        // The upper left pixel unless stated. `encodeCursor` checks it against the size of the
        // cell.
        const auto [hotX, hotY] = statement.takeNumbers("hot-spot", Pair{});
        addFile(path, encodeCursor(takeCells(statement, 1).front(), hotX, hotY));
    }

    void addMasks(Statement& statement)
    {
        const std::string path = statement.takeOperand();
        const auto [width, height] = statement.takeNumbers("tile", Pair{});
        // Eight bits each keep the greatest rise at 255 * 255 = 65025, far from overflowing; masks
        // that become too high are refused by the image's constructor.
        const int levelHeight = statement.takeNumber<std::uint8_t>("level-height", 0);
        const int topLevel = statement.takeNumber<std::uint8_t>("top-level", 0);
        // Includes the top level: a "top-level" of 2 makes files ending in ".0", ".1" and ".2".
        for (int level = 0; level <= topLevel; ++level)
            addFile(path + '.' + std::to_string(level), makeHexMask(width, height, level * levelHeight).encodePng());
    }

    void addFile(const std::string& path, Bytes contents)
    {
        // Normalised first, so that "a/../../b" shows its leading ".." and two spellings of one
        // path meet as the same key.
        const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
        if (normal.is_absolute() || *normal.begin() == "..")
            throw std::runtime_error("\"" + path + "\" lies outside the data folder");
        // A path that is taken keeps its first contents, and the manifest fails.
        if (!m_files.emplace(normal.string(), std::move(contents)).second)
            throw std::runtime_error("\"" + path + "\" is made twice");
    }

    std::filesystem::path m_sourceFolder;
    std::map<std::string, Image> m_sources;
    // Points into `m_sources`; null until the first "from".
    const Image* m_source = nullptr;
    Statement m_defaults{""};
    std::optional<OpenSheet> m_sheet;
    std::set<std::string> m_brushNames;
    Files m_files;
};

} // namespace

Files buildManifest(const std::filesystem::path& manifest)
{
    std::ifstream input(manifest);
    if (!input)
        throw std::runtime_error(manifest.string() + ": cannot be opened");

    // Sources are looked up beside the manifest, whatever the working folder.
    Builder builder(manifest.parent_path());
    int lineNumber = 0;
    try {
        for (std::string line; std::getline(input, line);) {
            ++lineNumber;
            // Parsed inside the `try`, so that errors in the line's syntax get its number too.
            builder.run(Statement(line));
        }
        // Packs the last sheet, so an error there is reported with the number of the last line.
        return builder.finish();
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(manifest.string() + ':' + std::to_string(lineNumber) + ": " + error.what());
    }
}

void writeFiles(const Files& files, const std::filesystem::path& dataFolder)
{
    for (const auto& [path, contents] : files) {
        const std::filesystem::path file = dataFolder / path;
        // Paths may name folders that do not exist yet.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream output(file, std::ios::binary);
        output.write(reinterpret_cast<const char*>(contents.data()), static_cast<std::streamsize>(contents.size()));
        // Flushing brings out errors that buffering would hide until the destructor, which drops
        // them. A file that could not be opened fails here as well.
        if (!output.flush())
            throw std::runtime_error(file.string() + ": cannot be written");
    }
}

} // namespace packer
