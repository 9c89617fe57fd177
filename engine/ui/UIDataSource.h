#pragma once

#include "engine/browser/DataSource.h"
#include "engine/tools/ByteBuffer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kro::ui {

/// Serves "asset://data/": the files of the virtual file system and, under "procedural/", images made on request.
/// Every request is answered at once; one that fails is logged and answered without data.
class UIDataSource final : public browser::DataSource {
public:
    /// Writes a PNG image into the buffer, stores its size and returns true. The arguments are the page's own texts.
    using Handler =
        std::function<bool(const std::vector<std::string>& arguments, tools::ByteBuffer& buffer, std::uint32_t& size)>;

    struct ProceduralRequest {
        std::string handler;
        std::vector<std::string> arguments;
    };

    explicit UIDataSource(tools::ByteBuffer& readBuffer) : m_readBuffer(readBuffer) {}

    /// Answers "procedural/NAME(ARGUMENT,...)". A name keeps its first handler.
    void registerHandler(std::string name, Handler handler);
    void unregisterHandler(const std::string& name);

    void onRequest(int requestId, const std::string& path) override;

    /// Empty for a kind of file that is not served.
    [[nodiscard]] static std::string getMimeType(std::string_view path);
    [[nodiscard]] static std::optional<ProceduralRequest> parseProceduralRequest(std::string_view path);

private:
    // Both return false when they have left the request unanswered.
    bool serveProcedural(int requestId, const std::string& path, const ProceduralRequest& request);
    bool serveFile(int requestId, const std::string& path, const std::string& mimeType);

    tools::ByteBuffer& m_readBuffer;
    std::map<std::string, Handler> m_handlers;
};

} // namespace kro::ui
