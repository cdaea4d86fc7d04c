// Names reach this file only after validation (object_path), so joining them stays in the root.
#include "storage/object_files.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <fstream>

#include "core/log.hpp"

namespace storage {

namespace fs = std::filesystem;

namespace {

core::Error io_error(const std::string& what) {
    return core::make_error(core::Errc::internal, "InternalError", "Storage I/O failed: " + what);
}

// Turns 16 random bytes from libsodium into 32 lowercase hex characters, so concurrent stagings
// get distinct names; O_EXCL in stage refuses any clash.
std::string random_name() {
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    std::string out;
    for (unsigned char b : bytes) {
        constexpr const char* hex = "0123456789abcdef";
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    return out;
}

// Loops because write may store only part of the buffer, and retries after EINTR. The final fsync
// makes the bytes durable before commit renames the file into view.
bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return ::fsync(fd) == 0;
}

}  // namespace

// Staging is cleared at startup, with errors ignored, so leftovers from an earlier run cannot pile
// up.
ObjectFiles::ObjectFiles(const fs::path& data_dir)
    : root_(data_dir / "storage"), staging_(data_dir / "storage-staging") {
    std::error_code ec;
    // Staged files left by a crash are never committed.
    fs::remove_all(staging_, ec);
}

// A plain join with no checks; callers pass only names validated by object_path.
fs::path ObjectFiles::file_path(const std::string& bucket, const std::string& name) const {
    return root_ / bucket / name;
}

core::Result<StagedFile> ObjectFiles::stage(std::string_view data) const {
    std::error_code ec;
    fs::create_directories(staging_, ec);
    StagedFile staged{staging_ / random_name()};
    // O_EXCL fails instead of overwriting an existing file; 0600 keeps the staged bytes
    // owner-only.
    int fd = ::open(staged.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return io_error("cannot create a staging file");
    }
    bool written = write_all(fd, data);
    ::close(fd);
    if (!written) {
        discard(staged);
        return io_error("cannot write a staging file");
    }
    return staged;
}

core::Result<void> ObjectFiles::commit(const StagedFile& staged, const std::string& bucket,
                                       const std::string& name) const {
    fs::path target = file_path(bucket, name);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // rename replaces any existing target in one step, so readers see either the old object or the
    // new one. A create_directories failure surfaces here as a rename error.
    fs::rename(staged.path, target, ec);
    if (ec) {
        discard(staged);
        // The system message goes only to the log; the client gets a generic text.
        core::log::error("storage: cannot move an upload into place: " + ec.message());
        return io_error("cannot store the object");
    }
    return {};
}

void ObjectFiles::discard(const StagedFile& staged) const {
    std::error_code ec;
    fs::remove(staged.path, ec);
}

// If the file "a/b" exists, the name "a/b/c" is blocked because "a/b" is not a folder; a folder
// "a/b" blocks the name "a/b" itself.
bool ObjectFiles::blocked(const std::string& bucket, const std::string& name) const {
    fs::path target = file_path(bucket, name);
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        return true;
    }
    for (fs::path dir = target.parent_path(); dir != root_ && dir.has_relative_path();
         dir = dir.parent_path()) {
        if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
            return true;
        }
    }
    return false;
}

core::Result<std::uint64_t> ObjectFiles::size(const std::string& bucket,
                                              const std::string& name) const {
    std::error_code ec;
    // Any failure, including the name being a folder, is reported as not_found.
    auto bytes = fs::file_size(file_path(bucket, name), ec);
    if (ec) {
        return core::make_error(core::Errc::not_found, "NoSuchKey", "Object not found");
    }
    return static_cast<std::uint64_t>(bytes);
}

core::Result<std::string> ObjectFiles::read(const std::string& bucket, const std::string& name,
                                            std::uint64_t offset, std::uint64_t length) const {
    std::ifstream in(file_path(bucket, name), std::ios::binary);
    if (!in) {
        return core::make_error(core::Errc::not_found, "NoSuchKey", "Object not found");
    }
    // The buffer is sized to the request and trimmed to gcount, so a short file or a seek past the
    // end yields fewer bytes (possibly none), never zero padding.
    std::string data(length, '\0');
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(data.data(), static_cast<std::streamsize>(length));
    data.resize(static_cast<std::size_t>(in.gcount()));
    return data;
}

// Errors are ignored. Parent folders are removed upward while they are empty, stopping before the
// bucket folder: for "b/x/y/f", y goes, then x if it is empty too.
void ObjectFiles::remove(const std::string& bucket, const std::string& name) const {
    fs::path target = file_path(bucket, name);
    std::error_code ec;
    fs::remove(target, ec);
    fs::path bucket_dir = root_ / bucket;
    for (fs::path dir = target.parent_path(); dir != bucket_dir && dir.has_relative_path();
         dir = dir.parent_path()) {
        if (!fs::is_empty(dir, ec) || ec) {
            break;
        }
        fs::remove(dir, ec);
    }
}

}  // namespace storage
