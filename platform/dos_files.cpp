/*
 * Implements the programs' sequential and random files on top of host descriptors. Output files,
 * sequential or random, are built in a locked temporary file beside the target, which
 * ReplacingFile renames into place on commit, so the old content stays until a close succeeds.
 * Printer output is the exception: it is gathered in memory and appended to the spool at close.
 * Input is read through one buffer, with peek and get as the base on which lines and fields are
 * taken apart. Failures reach the program as RunError with a DOS number; a random file works on a
 * full copy of the old one.
 */
#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <utility>

#include "platform/basic_number.h"
#include "platform/run_error.h"

namespace aw {

namespace fs = std::filesystem;

namespace {

// Serves as the read buffer, as the chunk size when copying and as the fill at which pending
// output is written out.
constexpr size_t kBufferSize = 64 * 1024;

[[noreturn]] void hostFailure(int errnoValue, const std::string& what, int notFound = kFileNotFound) {
    throw RunError(dosErrorOf(errnoValue, notFound), what + ": " + std::strerror(errnoValue));
}

// A write may take only part of the data, so it goes on from where the last one stopped; a call
// interrupted by a signal is repeated.
void writeAll(int descriptor, const char* data, size_t size, const std::string& name) {
    while (size > 0) {
        ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            hostFailure(errno, "Cannot write " + name);
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

// Reads up to size bytes at offset; fewer only at the end of the file.
size_t readAt(int descriptor, char* data, size_t size, uint64_t offset, const std::string& name) {
    // pread leaves the descriptor's own position alone. Asked for 128 bytes at offset 64 of a
    // 100-byte file, it returns 36.
    size_t done = 0;
    while (done < size) {
        ssize_t got = ::pread(descriptor, data + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            hostFailure(errno, "Cannot read " + name);
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

// Reads by offset but writes at the target's current position, which afterwards stands behind the
// copied data. Appending relies on that: later writes simply go on from there.
void copyInto(int source, int target, const std::string& name) {
    std::vector<char> buffer(kBufferSize);
    for (uint64_t offset = 0;;) {
        size_t got = readAt(source, buffer.data(), buffer.size(), offset, name);
        if (got == 0) return;
        writeAll(target, buffer.data(), got, name);
        offset += got;
    }
}

int openForReading(const fs::path& host, const std::string& name) {
    int descriptor;
    do descriptor = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) hostFailure(errno, "Cannot open " + name);
    struct stat status;
    // A folder can be opened for reading on the host, so the kind is checked on the open
    // descriptor; anything but a regular file is refused.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw RunError(kPathFileAccessError, "Path/File access error: " + name);
    }
    return descriptor;
}

// The host file of a DOS path that is about to be written: the folder must exist and the name must
// not be a folder.
fs::path writableTarget(const DosDrive& drive, std::string_view path, std::string& name) {
    DosPath resolved = drive.resolve(path);
    // Filled in before the checks, so that the messages here and in the caller can name the
    // resolved path.
    name = resolved.text();
    if (resolved.name.empty()) throw RunError(kBadFileName, "Bad file name: " + std::string(path));
    fs::path host;
    try {
        host = drive.hostPath(resolved);
    } catch (const RunError& e) {
        // The name is taken by a link the drive does not follow: it can be neither written through
        // nor replaced.
        if (e.number() == kFileNotFound) throw RunError(kPermissionDenied, "Permission denied: " + name);
        throw;
    }
    // Told apart here because the host reports a missing folder and a missing file with the same
    // error.
    std::error_code error;
    if (!fs::is_directory(fs::status(host.parent_path(), error)))
        throw RunError(kPathNotFound, "Path not found: " + name);
    if (fs::is_directory(fs::status(host, error)))
        throw RunError(kPathFileAccessError, "Path/File access error: " + name);
    return host;
}

bool isLineEnd(int c) {
    return c == '\r' || c == '\n';
}

// The temporary files of ReplacingFile: ".aw-", 12 lower-case hexadecimal digits, ".tmp". The
// leading dot is no DOS character, so no name of the drive's own files can look like one.
constexpr std::string_view kTemporaryPrefix = ".aw-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr size_t kTemporaryDigits = 12;

std::string temporaryName() {
    std::random_device random;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name(kTemporaryPrefix);
    // Three random values give four digits each, taken from their lowest 16 bits.
    for (size_t i = 0; i < kTemporaryDigits / 4; ++i) {
        unsigned value = random();
        for (int j = 0; j < 4; ++j, value >>= 4) name += kHex[value & 15];
    }
    return name + std::string(kTemporarySuffix);
}

// Removes one temporary file if no write holds it: a write holds the lock on its temporary file
// until the file is renamed into place or removed, so only what a killed process left is taken.
void removeIfAbandoned(const fs::path& file) {
    // O_NOFOLLOW keeps a link of that name from being opened, and O_NONBLOCK keeps the open from
    // waiting on a pipe.
    int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return;
    struct stat opened, named;
    // The order matters: after the lock is won, the name is looked up again and must still lead to
    // the same device and inode. Otherwise the writer may have renamed its file away in the
    // meantime, and the unlink would hit some other file.
    if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::lstat(file.c_str(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        ::unlink(file.c_str());
    ::close(descriptor);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// ReplacingFile

bool isReplacingTemporaryName(std::string_view name) {
    // The length, 4 + 12 + 4 = 20 characters, is checked first, so the digits cut out below are
    // exactly the part between prefix and suffix.
    if (name.size() != kTemporaryPrefix.size() + kTemporaryDigits + kTemporarySuffix.size() ||
        !name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix))
        return false;
    std::string_view digits = name.substr(kTemporaryPrefix.size(), kTemporaryDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void removeLeftoverTemporaries(const fs::path& root) {
    std::error_code error;
    // Folders that may not be read are passed over; any other error ends the sweep quietly with
    // what it has done so far.
    fs::recursive_directory_iterator entries(root, fs::directory_options::skip_permission_denied, error);
    for (; !error && entries != fs::recursive_directory_iterator(); entries.increment(error)) {
        // Kept apart from `error`, so that one entry that cannot be examined does not end the
        // walk.
        std::error_code entryError;
        if (isReplacingTemporaryName(entries->path().filename().string()) &&
            entries->symlink_status(entryError).type() == fs::file_type::regular)
            removeIfAbandoned(entries->path());
    }
}

ReplacingFile::ReplacingFile(fs::path target) : target_(std::move(target)) {
    // The leading dot keeps the temporary file out of every DOS directory list.
    for (int attempt = 0; descriptor_ < 0; ++attempt) {
        // In the target's own folder, so that the rename in commit() stays within one file system,
        // where it replaces the target in a single step.
        temporary_ = target_.parent_path() / temporaryName();
        descriptor_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // A name already taken or an interrupted call leads to another try with a new name; any
        // other error is final.
        if (descriptor_ < 0 && errno != EEXIST && errno != EINTR)
            hostFailure(errno, "Cannot write into " + target_.parent_path().string(), kPathNotFound);
        // The lock tells a starting session that this file is being written. A file that another
        // session's sweep got hold of first is left to it.
        if (descriptor_ >= 0 && ::flock(descriptor_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            ::close(std::exchange(descriptor_, -1));
        // The count starts at 0, so the 102nd failed try gives up.
        if (descriptor_ < 0 && attempt > 100) hostFailure(errno, "Cannot make a temporary file");
    }
    // A replaced file keeps its permissions.
    struct stat status;
    // The mask leaves the permission bits and drops the file type. A target that does not exist
    // yet keeps the mode given by the open above.
    if (::stat(target_.c_str(), &status) == 0) ::fchmod(descriptor_, status.st_mode & 07777);
}

// The source is left with descriptor -1, the mark of an empty object, so its discard() cannot
// remove the temporary file that now belongs to this one.
ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)) {}

ReplacingFile& ReplacingFile::operator=(ReplacingFile&& other) noexcept {
    if (this != &other) {
        // An unfinished file held here is thrown away before the other one is taken over.
        discard();
        descriptor_ = std::exchange(other.descriptor_, -1);
        target_ = std::move(other.target_);
        temporary_ = std::move(other.temporary_);
    }
    return *this;
}

void ReplacingFile::write(const void* data, size_t size) {
    // The bytes go to the temporary file, but an error names the target, which is the name the
    // caller knows.
    writeAll(descriptor_, static_cast<const char*>(data), size, target_.string());
}

void ReplacingFile::commit() {
    if (descriptor_ < 0) throw std::logic_error("ReplacingFile::commit without a file");
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on a file whose content never arrived.
    if (::fsync(descriptor_) != 0) {
        // Saved first, as the unlink and close in discard() can change errno.
        int failure = errno;
        discard();
        hostFailure(failure, "Cannot write " + target_.string());
    }
    // Renamed while still locked, so that no sweep takes it on the way.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        int failure = errno;
        discard();
        hostFailure(failure, "Cannot replace " + target_.string());
    }
    ::close(std::exchange(descriptor_, -1));
    // Make the new name itself durable; a folder that cannot be synced is no reason to fail.
    int folder = ::open(target_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void ReplacingFile::discard() noexcept {
    // After a commit or an earlier discard there is nothing left to remove, so a repeated call
    // does nothing.
    if (descriptor_ < 0) return;
    ::unlink(temporary_.c_str());
    ::close(std::exchange(descriptor_, -1));
}

// ---------------------------------------------------------------------------------------------------
// SequentialInput

SequentialInput::SequentialInput(SequentialInput&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      name_(std::move(other.name_)),
      buffer_(std::move(other.buffer_)),
      position_(std::exchange(other.position_, 0)),
      end_(std::exchange(other.end_, 0)) {}

SequentialInput& SequentialInput::operator=(SequentialInput&& other) noexcept {
    if (this != &other) {
        // The file open here is closed first, or its descriptor would be lost.
        close();
        descriptor_ = std::exchange(other.descriptor_, -1);
        name_ = std::move(other.name_);
        buffer_ = std::move(other.buffer_);
        position_ = std::exchange(other.position_, 0);
        end_ = std::exchange(other.end_, 0);
    }
    return *this;
}

void SequentialInput::open(const DosDrive& drive, std::string_view path) {
    if (isOpen()) throw RunError(kFileAlreadyOpen, "File already open: " + name_);
    if (DosDrive::isPrinter(path)) throw RunError(kBadFileName, "Bad file name: " + std::string(path));
    DosPath resolved = drive.resolve(path);
    name_ = resolved.text();
    if (resolved.name.empty()) throw RunError(kBadFileName, "Bad file name: " + std::string(path));
    fs::path host = drive.hostPath(resolved);
    std::error_code error;
    // The open below would report a missing folder as a missing file, so the folder is checked
    // first.
    if (!fs::is_directory(fs::status(host.parent_path(), error)))
        throw RunError(kPathNotFound, "Path not found: " + name_);
    descriptor_ = openForReading(host, name_);
    buffer_.resize(kBufferSize);
    // Equal positions mean an empty buffer, so the first peek() reads from the file.
    position_ = end_ = 0;
}

void SequentialInput::close() noexcept {
    if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
}

// Shows the next byte without taking it and refills the buffer when it is used up. Returns -1 at
// the end of the file. Although const, it may read from the file, so even eof() can throw a read
// error.
int SequentialInput::peek() const {
    if (descriptor_ < 0) throw RunError(kBadFileMode, "File not open");
    if (position_ == end_) {
        ssize_t got;
        do got = ::read(descriptor_, buffer_.data(), buffer_.size());
        while (got < 0 && errno == EINTR);
        if (got < 0) hostFailure(errno, "Cannot read " + name_);
        position_ = 0;
        end_ = static_cast<size_t>(got);
        if (got == 0) return -1;
    }
    // Through unsigned char, so that the byte 0xFF comes out as 255 and not as the end mark -1.
    return static_cast<unsigned char>(buffer_[position_]);
}

int SequentialInput::get() {
    int c = peek();
    if (c >= 0) ++position_;
    return c;
}

// Takes one byte as it is, line ends included.
char SequentialInput::inputCharacter() {
    const int c = get();
    if (c < 0) throw RunError(kInputPastEnd, "Input past end of " + name_);
    return static_cast<char>(c);
}

bool SequentialInput::eof() const {
    return peek() < 0;
}

void SequentialInput::countCharacter(size_t& count) const {
    // Bounds the memory that a file without line ends could take up.
    if (++count > kMaxLine) throw RunError(kDeviceIoError, "Line too long in " + name_);
}

void SequentialInput::consumeLineEnd() {
    int c = peek();
    if (c == '\r') {
        get();
        // CR, LF and CR LF each count as one line end.
        if (peek() == '\n') get();
    } else if (c == '\n') {
        get();
    }
}

std::string SequentialInput::lineInput() {
    // Checked before reading, so that an empty line, which returns "", differs from the end of the
    // file. "A", CR LF, CR LF, "B" gives "A", "" and "B".
    if (eof()) throw RunError(kInputPastEnd, "Input past end of " + name_);
    std::string line;
    size_t count = 0;
    for (int c = peek(); c >= 0 && !isLineEnd(c); c = peek()) {
        countCharacter(count);
        line += static_cast<char>(get());
    }
    consumeLineEnd();
    return line;
}

size_t SequentialInput::skipToItem() {
    // INPUT # passes over blanks and line ends before an item; the limit counts from the last line end.
    size_t count = 0;
    for (int c = peek(); c == ' ' || isLineEnd(c); c = peek()) {
        if (c == ' ')
            countCharacter(count);
        else
            count = 0;
        get();
    }
    if (eof()) throw RunError(kInputPastEnd, "Input past end of " + name_);
    // The blanks already passed count towards the length of the line, so the field readers go on
    // counting from here.
    return count;
}

// Reads one text field and the single separator behind it, a comma or a line end. "A,,B" therefore
// gives "A", "" and "B". Without quotes, blanks before the comma stay in the field.
std::string SequentialInput::inputField() {
    size_t count = skipToItem();

    std::string field;
    bool quoted = peek() == '"';
    if (quoted) {
        countCharacter(count);
        get();
        // Commas inside the quotes belong to the text. A missing closing quote ends the field at
        // the line end.
        for (int c = peek(); c >= 0 && c != '"' && !isLineEnd(c); c = peek()) {
            countCharacter(count);
            field += static_cast<char>(get());
        }
        if (peek() == '"') get();
    }
    // Whatever stands between a closing quote and the separator is taken and dropped: "A, B" in
    // quotes followed by x and a comma gives just A, B.
    for (int c = peek(); c >= 0 && c != ',' && !isLineEnd(c); c = peek()) {
        countCharacter(count);
        char taken = static_cast<char>(get());
        if (!quoted) field += taken;
    }
    if (peek() == ',')
        get();
    else
        consumeLineEnd();
    return field;
}

double SequentialInput::numberField() {
    size_t count = skipToItem();
    std::string text;
    // Unlike in a text field, a blank ends a number: "12 34,5" gives 12, 34 and 5 in three reads.
    for (int c = peek(); c >= 0 && c != ' ' && c != ',' && !isLineEnd(c); c = peek()) {
        countCharacter(count);
        text += static_cast<char>(get());
    }
    while (peek() == ' ') countCharacter(count), get();
    if (peek() == ',')
        get();
    else
        consumeLineEnd();
    double value = 0;
    // The result is not looked at, because text that is no number counts as 0, the value
    // parseBasicNumber leaves behind.
    parseBasicNumber(text, value);
    return value;
}

float SequentialInput::inputSingle() {
    double value = numberField();
    // Written as a negated comparison so that an infinity, as from "1E999", and a NaN both fail
    // it.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        throw RunError(kOverflow, "Overflow reading " + name_);
    return static_cast<float>(value);
}

int16_t SequentialInput::inputInteger() {
    // Rounds halves away from zero before the range check: 2.5 gives 3 and -2.5 gives -3, while
    // 32767.5 becomes 32768 and overflows.
    double value = std::round(numberField());
    if (!(value >= -32768.0 && value <= 32767.0)) throw RunError(kOverflow, "Overflow reading " + name_);
    return static_cast<int16_t>(value);
}

// ---------------------------------------------------------------------------------------------------
// SequentialOutput

SequentialOutput::SequentialOutput(SequentialOutput&& other) noexcept
    : open_(std::exchange(other.open_, false)),
      file_(std::move(other.file_)),
      spool_(std::exchange(other.spool_, -1)),
      name_(std::move(other.name_)),
      buffer_(std::move(other.buffer_)) {}

SequentialOutput& SequentialOutput::operator=(SequentialOutput&& other) noexcept {
    if (this != &other) {
        // file_ discards its own unfinished file when it is assigned; the spool is a bare
        // descriptor and has to be closed here.
        dropSpool();
        open_ = std::exchange(other.open_, false);
        file_ = std::move(other.file_);
        spool_ = std::exchange(other.spool_, -1);
        name_ = std::move(other.name_);
        buffer_ = std::move(other.buffer_);
    }
    return *this;
}

void SequentialOutput::open(const DosDrive& drive, std::string_view path, OutputMode mode) {
    if (open_) throw RunError(kFileAlreadyOpen, "File already open: " + name_);
    // Text or a spool descriptor left from an earlier use must not reach the new file.
    buffer_.clear();
    dropSpool();
    if (DosDrive::isPrinter(path)) {
        // The spool is opened before anything is printed; the job reaches it at close(), whole.
        spool_ = drive.openPrinterSpool();
        name_ = "LPT1:";
        open_ = true;
        return;
    }
    fs::path host = writableTarget(drive, path, name_);
    // Only the temporary file is made here; an existing file of that name keeps its content until
    // close().
    file_ = ReplacingFile(host);
    // Appending starts from a copy of the old file; when there is none, it is the same as writing
    // a new one.
    if (mode == OutputMode::Append) {
        std::error_code error;
        if (fs::exists(fs::status(host, error))) {
            int old = openForReading(host, name_);
            try {
                copyInto(old, file_.descriptor(), name_);
            } catch (...) {
                ::close(old);
                // The half-filled temporary file is removed before the error is passed on.
                file_.discard();
                throw;
            }
            ::close(old);
        }
    }
    // Set last, so that a failed open leaves the object closed.
    open_ = true;
}

void SequentialOutput::dropSpool() noexcept {
    if (spool_ >= 0) ::close(std::exchange(spool_, -1));
}

void SequentialOutput::flushBuffer() {
    // A printer job stays in the buffer however long it grows, since it has to reach the spool in
    // one piece at close().
    if (spool_ >= 0 || buffer_.empty()) return;
    // The buffer is emptied before the write, so text whose write failed is not written a second
    // time.
    std::string pending = std::exchange(buffer_, {});
    file_.write(pending.data(), pending.size());
}

void SequentialOutput::print(std::string_view text) {
    if (!open_) throw RunError(kBadFileMode, "File not open");
    buffer_ += text;
    if (buffer_.size() >= kBufferSize) flushBuffer();
}

void SequentialOutput::printLine(std::string_view text) {
    print(text);
    print("\r\n");
}

void SequentialOutput::printNumber(float v) {
    // A blank follows the number, and one stands in front of a positive one: 5 is printed as " 5
    // ".
    print(basicSingleText(v) + " ");
}

void SequentialOutput::printInteger(int v) {
    print(basicIntegerText(v) + " ");
}

// Writes the fields as one line with commas between them, texts in quotes and numbers bare: the
// text GER, 5 and -.25 give "GER",5,-.25. The quotes let inputField() read a text with commas back
// as one field.
void SequentialOutput::writeFields(std::span<const WriteField> fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        const WriteField& field = fields[i];
        if (const auto* text = std::get_if<std::string_view>(&field)) {
            line += '"';
            line += *text;
            line += '"';
        } else {
            std::string number = std::holds_alternative<float>(field)
                                     ? basicSingleText(std::get<float>(field))
                                     : basicIntegerText(std::get<int>(field));
            // Drops the blank that stands for the sign of a non-negative number; a minus stays.
            line += number.front() == ' ' ? number.substr(1) : number;
        }
    }
    printLine(line);
}

void SequentialOutput::close() {
    if (!open_) return;
    // Cleared before any step that can fail, so a close that threw is not run again by a second
    // call.
    open_ = false;
    if (spool_ >= 0) {
        std::string job = std::exchange(buffer_, {});
        // Taken out of the member, so that the descriptor is closed here on each path and nowhere
        // else.
        int spool = std::exchange(spool_, -1);
        try {
            writeAll(spool, job.data(), job.size(), "LPT1:");
        } catch (...) {
            ::close(spool);
            throw;
        }
        int synced = ::fsync(spool);
        // Saved before close() can change errno.
        int failure = errno;
        ::close(spool);
        if (synced != 0) hostFailure(failure, "Printer not ready", kDeviceIoError);
        return;
    }
    try {
        flushBuffer();
    } catch (...) {
        // A file whose last part could not be written must not replace the old one.
        file_.discard();
        throw;
    }
    file_.commit();
}

// ---------------------------------------------------------------------------------------------------
// RandomFile

void RandomFile::open(const DosDrive& drive, std::string_view path, int recordLength) {
    if (isOpen()) throw RunError(kFileAlreadyOpen, "File already open: " + name_);
    if (recordLength < 1 || recordLength > 32767)
        throw RunError(kIllegalFunctionCall, "Bad record length " + std::to_string(recordLength));
    if (DosDrive::isPrinter(path)) throw RunError(kBadFileName, "Bad file name: " + std::string(path));
    fs::path host = writableTarget(drive, path, name_);
    // Records are read and written in this copy. It is held in a local until the end, so that
    // file_ is set only once the whole open has succeeded.
    ReplacingFile copy(host);
    std::error_code error;
    existed_ = fs::exists(fs::status(host, error));
    if (existed_) {
        int old = openForReading(host, name_);
        try {
            copyInto(old, copy.descriptor(), name_);
        } catch (...) {
            ::close(old);
            throw;
        }
        ::close(old);
    }
    struct stat status;
    if (::fstat(copy.descriptor(), &status) != 0) hostFailure(errno, "Cannot open " + name_);
    // Taken from the copy, so it is 0 for a new file and the old length otherwise.
    size_ = static_cast<uint64_t>(status.st_size);
    recordLength_ = recordLength;
    written_ = false;
    file_ = std::move(copy);
}

// A file that did not exist is committed even when no record was put, so opening and closing it
// leaves an empty file behind.
void RandomFile::close() {
    if (!isOpen()) return;
    // A file that was only read is left as it was, not replaced by its copy.
    if (written_ || !existed_)
        file_.commit();
    else
        file_.discard();
}

int32_t RandomFile::recordCount() const {
    if (!isOpen()) return 0;
    // Rounded up, so that a partial last record counts: 250 bytes with records of 100 give (250 +
    // 99) / 100 = 3.
    uint64_t count =
        (size_ + static_cast<uint64_t>(recordLength_) - 1) / static_cast<uint64_t>(recordLength_);
    return static_cast<int32_t>(std::min<uint64_t>(count, std::numeric_limits<int32_t>::max()));
}

void RandomFile::get(int32_t record, std::span<uint8_t> data) const {
    if (!isOpen()) throw RunError(kBadFileMode, "File not open");
    if (record < 1) throw RunError(kBadRecordNumber, "Bad record number " + std::to_string(record));
    // A wrong buffer size is a mistake in the calling code, not a run-time error of the program,
    // hence the different exception.
    if (data.size() != static_cast<size_t>(recordLength_))
        throw std::invalid_argument("RandomFile::get: the buffer is not one record long");
    // Records count from 1: record 3 of length 100 starts at byte 200. The 64-bit product cannot
    // overflow, even for the highest record number.
    uint64_t offset = static_cast<uint64_t>(record - 1) * static_cast<uint64_t>(recordLength_);
    size_t got = readAt(file_.descriptor(), reinterpret_cast<char*>(data.data()), data.size(), offset, name_);
    // The part beyond the end of the file reads as zeros, so a partial last record or one that was
    // never written is no error.
    std::fill(data.begin() + static_cast<std::ptrdiff_t>(got), data.end(), uint8_t{0});
}

void RandomFile::put(int32_t record, std::span<const uint8_t> data) {
    if (!isOpen()) throw RunError(kBadFileMode, "File not open");
    if (record < 1) throw RunError(kBadRecordNumber, "Bad record number " + std::to_string(record));
    if (data.size() != static_cast<size_t>(recordLength_))
        throw std::invalid_argument("RandomFile::put: the buffer is not one record long");
    // A record may lie beyond the end of the file; the host fills the gap before it with zeros.
    uint64_t offset = static_cast<uint64_t>(record - 1) * static_cast<uint64_t>(recordLength_);
    const char* bytes = reinterpret_cast<const char*>(data.data());
    for (size_t done = 0; done < data.size();) {
        ssize_t written =
            ::pwrite(file_.descriptor(), bytes + done, data.size() - done, static_cast<off_t>(offset + done));
        if (written < 0) {
            if (errno == EINTR) continue;
            hostFailure(errno, "Cannot write " + name_);
        }
        done += static_cast<size_t>(written);
    }
    // Tells close() that the copy now differs from the old file and has to replace it.
    written_ = true;
    // Grows at once, so recordCount() includes the new record before the file is closed; rewriting
    // an earlier record leaves it unchanged.
    size_ = std::max<uint64_t>(size_, offset + data.size());
}

}  // namespace aw
