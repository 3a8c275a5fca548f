#pragma once
// The Gerber and artwork files of the drive as the conversion, the presentation and the list screens
// read and write them: a Gerber file read in large chunks, an artwork file read in place, a new
// artwork file written whole or not at all, and an artwork file whose lists are rewritten.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "artwork/artwork_file.h"
#include "artwork/gerber_conversion.h"
#include "platform/dos_files.h"

namespace aw {

class DosDrive;
class Shell;

// An artwork file as the programs name it: the directory of their artwork field and the name of
// their artwork entry, the extension ".ART" always.
struct ArtworkName {
    std::string directory;  // "" or ending in "\"
    std::string name;

    std::string fileName() const { return name + ".ART"; }
    std::string path() const { return directory + fileName(); }
    // The name fields show a placeholder ("af:", "cf:") until a file is picked: no file name holds a
    // colon, so such a name is no file at all.
    bool chosen() const { return !name.empty() && name.find(':') == std::string::npos; }
};

// A Gerber file, read from the first byte to the last. Errors of the disk come back as their DOS
// number, as the conversion expects.
class GerberFileSource final : public GerberSource {
public:
    // Throws RunError: 53 when the file does not exist, the DOS number of any other failure.
    GerberFileSource(const DosDrive& drive, std::string_view path);
    ~GerberFileSource() override;
    GerberFileSource(const GerberFileSource&) = delete;
    GerberFileSource& operator=(const GerberFileSource&) = delete;

    GerberRead read(std::span<uint8_t> buffer) override;

private:
    int descriptor_ = -1;
};

// An artwork file read where it lies; nothing is copied and nothing can be written.
class ArtworkFileReader final : public RecordStore {
public:
    // Throws RunError: 53 when the file does not exist.
    ArtworkFileReader(const DosDrive& drive, std::string_view path);
    ~ArtworkFileReader() override;
    ArtworkFileReader(const ArtworkFileReader&) = delete;
    ArtworkFileReader& operator=(const ArtworkFileReader&) = delete;

    void get(int n, std::span<uint8_t, kArtworkRecordSize> record) override;
    // Reading is all this file does: a write is a programming error.
    void put(int n, std::span<const uint8_t, kArtworkRecordSize> record) override;
    int count() const override { return records_; }

private:
    int descriptor_ = -1;
    int records_ = 0;
};

// A new artwork file. It is written beside the old one and takes its place at commit(), so that a
// conversion that does not complete leaves the old artwork as it was. Records written in order are
// gathered and written in large blocks.
class ArtworkFileWriter final : public RecordStore {
public:
    // Throws RunError: 76 when the folder does not exist, 64 for a name DOS does not allow.
    ArtworkFileWriter(const DosDrive& drive, std::string_view path);

    void get(int n, std::span<uint8_t, kArtworkRecordSize> record) override;
    void put(int n, std::span<const uint8_t, kArtworkRecordSize> record) override;
    int count() const override { return written_ + pending_records_; }

    // Puts the file in its place. Throws RunError when the disk fails.
    void commit();

private:
    void flush();

    ReplacingFile file_;
    std::vector<uint8_t> pending_;
    int written_ = 0;  // records on the disk
    int pending_records_ = 0;
};

// An artwork file whose lists are rewritten in place; the file changes at commit() or not at all.
class ArtworkFileUpdate final : public RecordStore {
public:
    // Throws RunError: 53 when the file does not exist.
    ArtworkFileUpdate(const DosDrive& drive, std::string_view path);

    void get(int n, std::span<uint8_t, kArtworkRecordSize> record) override;
    void put(int n, std::span<const uint8_t, kArtworkRecordSize> record) override;
    int count() const override { return file_.recordCount(); }

    void commit() { file_.close(); }

private:
    RandomFile file_;
};

// The messages of a failed open, as the operator reads them on the message line: the path followed
// by " not found" for a missing file, else by " Disk error:" and the error number.
std::string FileOpenMessage(std::string_view path, int errorNumber);
// " Disk error:" and the number with its leading blank.
std::string DiskErrorText(int errorNumber);

// Opens the artwork file `path` for reading; a failure is told on the message line and gives nothing.
std::unique_ptr<ArtworkFileReader> ArtworkFileOpen(Shell& sh, std::string_view path);
// The same for a named artwork: one not chosen yet is not found, as a missing file is.
std::unique_ptr<ArtworkFileReader> ArtworkFileOpen(Shell& sh, const ArtworkName& artwork);

}  // namespace aw
