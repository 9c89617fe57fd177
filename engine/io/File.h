#pragma once

#include "engine/io/IStream.h"
#include "engine/tools/IntrusiveSmartPointer.h"

#include <optional>

struct PHYSFS_File;

namespace kro::io {

/// One open file of the virtual file system. Any thread may open, use and release one, but only one at a time.
/// It must be released before the FileManager goes.
class File final : public IStream, public tools::ReferenceCounter {
public:
    ~File() override;

    [[nodiscard]] const std::string& getPath() const { return m_path; }

    bool seek(std::uint64_t position) override;
    [[nodiscard]] std::uint64_t tell() const override;
    [[nodiscard]] std::uint32_t getLength() const override;
    /// Writes are buffered, so a full disk may show in `hasFailed` only after this.
    void flush() override;

private:
    friend class FileManager;

    File(PHYSFS_File* handle, std::string path, bool isReadOnly);

    std::size_t readBytes(void* buffer, std::size_t length) override;
    std::int64_t writeBytes(const void* buffer, std::size_t length) override;

    PHYSFS_File* m_handle;
    std::string m_path;
    /// Set for a file that is being read; one that is being written changes its length.
    std::optional<std::uint64_t> m_fixedLength;
    /// Kept here and not in PhysicsFS, which cannot close a file whose buffer it fails to write.
    std::string m_unwritten;
};

using FilePointer = tools::TIntrusiveSmartPointer<File>;

} // namespace kro::io
