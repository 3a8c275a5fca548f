/*
 * Gives the conversion and the screens access to Gerber and artwork files through host
 * descriptors, turning host errors into DOS error numbers. Artwork files are seen as stores of
 * fixed-size records numbered from 1. The reader fetches records straight from the disk, the
 * writer gathers consecutive ones in memory and flushes them as a block, and the update class
 * hands its work to a random file. What is put through the writer or the update class must be
 * followed by commit(). ArtworkFileOpen turns a failed open into a message and a null pointer, so
 * its callers must test the result.
 */
#include "artwork/artwork_disk_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "platform/basic_number.h"
#include "platform/dos_drive.h"
#include "platform/run_error.h"
#include "shell/shell.h"

namespace aw {

namespace fs = std::filesystem;

namespace {

// Records written in order are gathered up to this size before they go to the disk.
constexpr std::size_t kWriteBlock = 1 << 20;

// The single way from errno to RunError, so callers need to catch only one type for disk failures.
[[noreturn]] void HostFailure(int errno_value, const std::string& what) {
    throw RunError(dosErrorOf(errno_value), what + ": " + std::strerror(errno_value));
}

int OpenForReading(const DosDrive& drive, std::string_view path) {
    const fs::path host = drive.hostPath(path);
    int descriptor;
    // A signal can interrupt the open before it has done anything, so EINTR means try again and
    // not failure.
    do descriptor = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) HostFailure(errno, "Cannot open " + std::string(path));
    struct stat status {};
    // A directory also opens for reading without an error, so the type is tested on the open
    // descriptor. No object owns the descriptor yet, so it has to be closed before the throw.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw RunError(kPathFileAccessError, "Path/File access error: " + std::string(path));
    }
    return descriptor;
}

// Reads up to `size` bytes at `offset`; fewer only at the end of the file.
std::size_t ReadAt(int descriptor, uint8_t* data, std::size_t size, uint64_t offset) {
    std::size_t done = 0;
    // pread may return fewer bytes than asked for, so the loop goes on from `done`. It takes its
    // own offset and leaves the file position alone.
    while (done < size) {
        const ssize_t got = ::pread(descriptor, data + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            HostFailure(errno, "Cannot read the artwork file");
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void WriteAt(int descriptor, const uint8_t* data, std::size_t size, uint64_t offset) {
    // pwrite may take only part of the data; the next round continues behind what was written.
    for (std::size_t done = 0; done < size;) {
        const ssize_t put = ::pwrite(descriptor, data + done, size - done, static_cast<off_t>(offset + done));
        if (put < 0) {
            if (errno == EINTR) continue;
            HostFailure(errno, "Cannot write the artwork file");
        }
        done += static_cast<std::size_t>(put);
    }
}

// Record 1 lies at byte 0, record 3 at twice the record size. n must be at least 1, and widening
// before the multiplication keeps large files from overflowing an int.
uint64_t RecordOffset(int n) {
    return static_cast<uint64_t>(n - 1) * kArtworkRecordSize;
}

// Checks the name and its folder before the replacing file is created, so that each mistake gets
// its own DOS error.
fs::path WritableTarget(const DosDrive& drive, std::string_view path) {
    const DosPath resolved = drive.resolve(path);
    if (resolved.name.empty()) throw RunError(kBadFileName, "Bad file name: " + std::string(path));
    fs::path host = drive.hostPath(resolved);
    std::error_code error;
    // The error_code form does not throw: a folder that is missing or cannot be examined simply
    // counts as no directory and gives "Path not found".
    if (!fs::is_directory(fs::status(host.parent_path(), error)))
        throw RunError(kPathNotFound, "Path not found: " + std::string(path));
    if (fs::is_directory(fs::status(host, error)))
        throw RunError(kPathFileAccessError, "Path/File access error: " + std::string(path));
    return host;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------

GerberFileSource::GerberFileSource(const DosDrive& drive, std::string_view path)
    : descriptor_(OpenForReading(drive, path)) {
    ::posix_fadvise(descriptor_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

GerberFileSource::~GerberFileSource() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

// Zero bytes with error 0 means the end of the file. A failure is returned as a number and not
// thrown, so the caller has to look at both fields.
GerberRead GerberFileSource::read(std::span<uint8_t> buffer) {
    for (;;) {
        const ssize_t got = ::read(descriptor_, buffer.data(), buffer.size());
        if (got >= 0) return {static_cast<std::size_t>(got), 0};
        if (errno != EINTR) return {0, dosErrorOf(errno)};
    }
}

// ---------------------------------------------------------------------------------------------------

ArtworkFileReader::ArtworkFileReader(const DosDrive& drive, std::string_view path)
    : descriptor_(OpenForReading(drive, path)) {
    struct stat status {};
    ::fstat(descriptor_, &status);
    // Rounded up, so a cut-off last record still counts; get() fills its missing bytes with zeros.
    const uint64_t records =
        (static_cast<uint64_t>(status.st_size) + kArtworkRecordSize - 1) / kArtworkRecordSize;
    records_ = static_cast<int>(std::min<uint64_t>(records, std::numeric_limits<int>::max()));
}

ArtworkFileReader::~ArtworkFileReader() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

// A number outside 1..records_ leaves `got` at 0 and gives a record of zeros instead of an error.
void ArtworkFileReader::get(int n, std::span<uint8_t, kArtworkRecordSize> record) {
    std::size_t got = 0;
    if (n >= 1 && n <= records_) got = ReadAt(descriptor_, record.data(), record.size(), RecordOffset(n));
    std::fill(record.begin() + static_cast<std::ptrdiff_t>(got), record.end(), uint8_t{0});
}

void ArtworkFileReader::put(int, std::span<const uint8_t, kArtworkRecordSize>) {
    throw std::logic_error("an artwork file opened for reading is written");
}

// ---------------------------------------------------------------------------------------------------

ArtworkFileWriter::ArtworkFileWriter(const DosDrive& drive, std::string_view path)
    : file_(WritableTarget(drive, path)) {
    pending_.reserve(kWriteBlock);
}

// The pending records follow directly on those on the disk: with 100 written and 3 pending they go
// to records 101 to 103, and written_ becomes 103. The counters change only after WriteAt has
// returned, so a failed write does not count records as written.
void ArtworkFileWriter::flush() {
    if (pending_.empty()) return;
    WriteAt(file_.descriptor(), pending_.data(), pending_.size(), RecordOffset(written_ + 1));
    written_ += pending_records_;
    pending_records_ = 0;
    pending_.clear();
}

void ArtworkFileWriter::get(int n, std::span<uint8_t, kArtworkRecordSize> record) {
    // Pending records are not on the disk yet; without the flush they would read back as zeros.
    flush();
    std::size_t got = 0;
    if (n >= 1 && n <= written_)
        got = ReadAt(file_.descriptor(), record.data(), record.size(), RecordOffset(n));
    std::fill(record.begin() + static_cast<std::ptrdiff_t>(got), record.end(), uint8_t{0});
}

void ArtworkFileWriter::put(int n, std::span<const uint8_t, kArtworkRecordSize> record) {
    if (n < 1) throw RunError(kBadRecordNumber, "Bad record number " + std::to_string(n));
    // Only the record right after the last one can be gathered. With 100 written and 3 pending,
    // put(104) is appended, while put(1) takes the direct path below.
    if (n == written_ + pending_records_ + 1) {
        pending_.insert(pending_.end(), record.begin(), record.end());
        ++pending_records_;
        if (pending_.size() >= kWriteBlock) flush();
        return;
    }
    // Record n may be among the pending ones. They must reach the disk first, or a later flush
    // would overwrite the newer contents.
    flush();
    WriteAt(file_.descriptor(), record.data(), record.size(), RecordOffset(n));
    // Rewriting an early record, such as the header, must not lower the count; a record beyond the
    // end raises it.
    written_ = std::max(written_, n);
}

void ArtworkFileWriter::commit() {
    // The last block is usually not full and still in memory, so it has to be written before the
    // file takes its place.
    flush();
    file_.commit();
}

// ---------------------------------------------------------------------------------------------------

ArtworkFileUpdate::ArtworkFileUpdate(const DosDrive& drive, std::string_view path) {
    // A random file is made when it is missing; the lists of a missing artwork are not rewritten.
    if (!drive.fileExists(path)) throw RunError(kFileNotFound, "File not found: " + std::string(path));
    file_.open(drive, path, kArtworkRecordSize);
}

void ArtworkFileUpdate::get(int n, std::span<uint8_t, kArtworkRecordSize> record) {
    file_.get(n, record);
}

void ArtworkFileUpdate::put(int n, std::span<const uint8_t, kArtworkRecordSize> record) {
    file_.put(n, record);
}

// ---------------------------------------------------------------------------------------------------

std::string DiskErrorText(int errorNumber) {
    return " Disk error:" + basicIntegerText(errorNumber);
}

std::string FileOpenMessage(std::string_view path, int errorNumber) {
    if (errorNumber == kFileNotFound) return std::string(path) + " not found";
    return std::string(path) + DiskErrorText(errorNumber);
}

std::unique_ptr<ArtworkFileReader> ArtworkFileOpen(Shell& sh, const ArtworkName& artwork) {
    // A name not chosen yet never reaches the disk; it gets the same message as a missing file.
    if (artwork.chosen()) return ArtworkFileOpen(sh, artwork.path());
    sh.MessageText = FileOpenMessage(artwork.path(), kFileNotFound);
    sh.MessageLine();
    return nullptr;
}

std::unique_ptr<ArtworkFileReader> ArtworkFileOpen(Shell& sh, std::string_view path) {
    try {
        return std::make_unique<ArtworkFileReader>(sh.context().drive, path);
    } catch (const RunError& error) {
        sh.MessageText = FileOpenMessage(path, error.number());
        sh.MessageLine();
        return nullptr;
    }
}

}  // namespace aw
