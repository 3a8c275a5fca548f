#pragma once
// The files of the drive as the programs use them: sequential text input and output in the number
// style of their language, and random files of fixed-length records. Whatever is written reaches the
// drive whole at close() or not at all: an object dropped without close() leaves the old file as it was.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/dos_drive.h"

namespace aw {

// A file written beside its target under a temporary name and renamed over it by commit(). Until
// then the target is untouched; destroying an uncommitted one removes the temporary file. A process
// killed in between leaves the temporary file: removeLeftoverTemporaries() takes it at the next start.
class ReplacingFile {
public:
    ReplacingFile() = default;
    // Throws RunError with the DOS number of the failure (76 no folder, 70 denied, 61 full ...).
    explicit ReplacingFile(std::filesystem::path target);
    ReplacingFile(ReplacingFile&& other) noexcept;
    ReplacingFile& operator=(ReplacingFile&& other) noexcept;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile() { discard(); }

    bool isOpen() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }
    void write(const void* data, size_t size);
    // Flushes to the disk and puts the file in the target's place.
    void commit();
    void discard() noexcept;

private:
    int descriptor_ = -1;
    std::filesystem::path target_;
    std::filesystem::path temporary_;
};

// Whether a host name is one that ReplacingFile gives its temporary files (".aw-0123456789ab.tmp").
bool isReplacingTemporaryName(std::string_view name);
// Removes, anywhere under the root, the temporary files that writes cut short have left: regular files
// of such a name that no running write holds. Nothing else is touched; links are not followed.
void removeLeftoverTemporaries(const std::filesystem::path& root);

// A file opened for input: LINE INPUT # and INPUT # of strings and numbers.
class SequentialInput {
public:
    // The longest line (and field) read; a longer one is a device I/O error.
    static constexpr size_t kMaxLine = 32767;

    SequentialInput() = default;
    // 53 when the file does not exist, 76 when its folder does not.
    SequentialInput(const DosDrive& drive, std::string_view path) { open(drive, path); }
    SequentialInput(SequentialInput&& other) noexcept;
    SequentialInput& operator=(SequentialInput&& other) noexcept;
    SequentialInput(const SequentialInput&) = delete;
    SequentialInput& operator=(const SequentialInput&) = delete;
    ~SequentialInput() { close(); }

    void open(const DosDrive& drive, std::string_view path);
    void close() noexcept;
    bool isOpen() const { return descriptor_ >= 0; }

    bool eof() const;
    // The rest of the line, up to CR LF, LF or CR. 62 at the end of the file.
    std::string lineInput();
    // The next byte as it stands in the file, line ends included. 62 at the end of the file.
    char inputCharacter();
    // One field: blanks and line ends before it are skipped; it ends at a comma or the line end; a field
    // that starts with a double quote runs to the closing quote (or the line end), and what follows up to
    // the comma is dropped. 62 when only blanks and line ends are left.
    std::string inputField();
    // A numeric field: it ends at a blank, a comma or the line end; blanks after it and the comma are
    // consumed with it. A field that is not a number reads as 0. 6 when it does not fit the type.
    float inputSingle();
    int16_t inputInteger();

private:
    int peek() const;
    int get();
    void consumeLineEnd();
    size_t skipToItem();
    double numberField();
    void countCharacter(size_t& count) const;

    int descriptor_ = -1;
    std::string name_;
    mutable std::vector<char> buffer_;
    mutable size_t position_ = 0;
    mutable size_t end_ = 0;
};

enum class OutputMode { Output, Append };

// One item of a WRITE # line.
using WriteField = std::variant<std::string_view, float, int>;

// A file opened for output or append, written in PRINT # and WRITE # style with CR LF line ends.
// The printer ("LPT1", "LPT1:", "PRN") is opened the same way; its output joins the spool at close().
class SequentialOutput {
public:
    SequentialOutput() = default;
    SequentialOutput(const DosDrive& drive, std::string_view path, OutputMode mode = OutputMode::Output) {
        open(drive, path, mode);
    }
    SequentialOutput(SequentialOutput&& other) noexcept;
    SequentialOutput& operator=(SequentialOutput&& other) noexcept;
    ~SequentialOutput() { dropSpool(); }

    void open(const DosDrive& drive, std::string_view path, OutputMode mode = OutputMode::Output);
    bool isOpen() const { return open_; }
    // Writes everything and puts the file in place; the errors of the disk surface here.
    void close();

    void print(std::string_view text);
    void printLine(std::string_view text = {});
    // PRINT # of a number: " 5 ", "-2.5 " (the sign place, the digits, a trailing blank).
    void printNumber(float v);
    void printInteger(int v);
    // WRITE #: strings in double quotes, numbers without the sign blank, commas between, CR LF.
    void writeFields(std::initializer_list<WriteField> fields) {
        writeFields(std::span(fields.begin(), fields.size()));
    }
    void writeFields(std::span<const WriteField> fields);

private:
    void flushBuffer();
    void dropSpool() noexcept;

    bool open_ = false;
    ReplacingFile file_;
    int spool_ = -1;  // the printer's spool, opened with the job
    std::string name_;
    std::string buffer_;
};

// A random file of fixed-length records numbered from 1. The object works on a copy of the file,
// which close() puts in its place; a file that was only read stays as it was.
class RandomFile {
public:
    RandomFile() = default;
    RandomFile(const DosDrive& drive, std::string_view path, int recordLength) {
        open(drive, path, recordLength);
    }
    RandomFile(RandomFile&&) noexcept = default;
    RandomFile& operator=(RandomFile&&) noexcept = default;

    // A missing file is made (empty) at close(). 76 when the folder does not exist.
    void open(const DosDrive& drive, std::string_view path, int recordLength);
    bool isOpen() const { return file_.isOpen(); }
    void close();

    int recordLength() const { return recordLength_; }
    int32_t recordCount() const;
    // A record past the end reads as zeros. 63 for a record number below 1; the span holds one record.
    void get(int32_t record, std::span<uint8_t> data) const;
    void put(int32_t record, std::span<const uint8_t> data);

private:
    ReplacingFile file_;
    std::string name_;
    int recordLength_ = 0;
    uint64_t size_ = 0;
    bool existed_ = false;
    bool written_ = false;
};

}  // namespace aw
