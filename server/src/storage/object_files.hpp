// Object bytes on disk under <data_dir>/storage/<bucket>/<name>, written through temp files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/error.hpp"

namespace storage {

/// A file written beside the store and not yet visible under its object name.
struct StagedFile {
    std::filesystem::path path;
};

class ObjectFiles {
public:
    /// Objects live under `data_dir`/storage, staged files under `data_dir`/storage-staging.
    explicit ObjectFiles(const std::filesystem::path& data_dir);

    /// Writes `data` to a new staged file (fsynced), ready to be committed.
    core::Result<StagedFile> stage(std::string_view data) const;
    /// Moves a staged file into place as `bucket`/`name`, replacing any previous object.
    core::Result<void> commit(const StagedFile& staged, const std::string& bucket,
                              const std::string& name) const;
    /// Deletes a staged file that will not be committed.
    void discard(const StagedFile& staged) const;
    /// True when `bucket`/`name` cannot become a file (a folder of that name, or a file where
    /// one of its folders would go).
    bool blocked(const std::string& bucket, const std::string& name) const;
    /// Reads `length` bytes from `offset` of an object; Errc::not_found when absent.
    core::Result<std::string> read(const std::string& bucket, const std::string& name,
                                   std::uint64_t offset, std::uint64_t length) const;
    /// The size of an object; Errc::not_found when absent.
    core::Result<std::uint64_t> size(const std::string& bucket, const std::string& name) const;
    /// Deletes an object's file and the folders it leaves empty.
    void remove(const std::string& bucket, const std::string& name) const;

private:
    std::filesystem::path file_path(const std::string& bucket, const std::string& name) const;

    std::filesystem::path root_;
    std::filesystem::path staging_;
};

}  // namespace storage
