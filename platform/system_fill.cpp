/*
 * Copies the files of the data folder into the AW directory of the drive and records a mark of
 * each content it has dealt with. On a later run the record tells a new shipped version from one
 * already handled, so that changes made on the drive last until new content ships, and operator
 * files are not replaced at all. Trouble with the folders or with reading the shipped data throws,
 * while a file that cannot be written is reported in the returned list and the rest go on.
 */
#include "platform/system_fill.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "platform/dos_drive.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "platform/text_lines.h"

namespace aw {

namespace fs = std::filesystem;

namespace {

// A record file with another first line reads as empty, so a change here makes each shipped file
// count as unrecorded.
constexpr std::string_view kRecordHeading = "AW SHIPPED 1";

// The name of the shipped content: FNV-1a, 64 bits, in hexadecimal. It only has to tell one
// version of a file from another.
std::string contentMark(std::string_view content) {
    uint64_t hash = 14695981039346656037ull;
    for (char c : content) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string mark(16, '0');
    // The lowest four bits fill the last place first and leading zeros stay, so a hash of 0x1f
    // ends in 1f after fourteen zeros.
    for (int i = 15; i >= 0; --i, hash >>= 4) mark[static_cast<size_t>(i)] = kHex[hash & 15];
    return mark;
}

// An empty file gives an empty string; nullopt means that the file could not be opened or read.
std::optional<std::string> readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return content;
}

void writeWhole(const fs::path& file, std::string_view content) {
    ReplacingFile out(file);
    out.write(content.data(), content.size());
    out.commit();
}

using Record = std::map<std::string, std::string>;

// Name and content mark, one a line under the heading; a line of any other shape is passed over.
Record readRecord(const fs::path& file) {
    Record record;
    std::optional<std::string> text = readWhole(file);
    // A record that is missing or unreadable counts as empty, which is the normal state on a first
    // run.
    if (!text) return record;
    TextLines lines(*text);
    std::string_view line;
    if (!lines.next(line) || line != kRecordHeading) return record;
    while (lines.next(line)) {
        size_t blank = line.find(' ');
        if (blank == std::string_view::npos) continue;
        std::string_view name = line.substr(0, blank);
        // If a name stands on two lines, the later mark wins.
        if (isExactDosName(name)) record[std::string(name)] = std::string(line.substr(blank + 1));
    }
    return record;
}

std::string formatRecord(const Record& record) {
    std::string text = std::string(kRecordHeading) + "\n";
    for (const auto& [name, mark] : record) text += name + " " + mark + "\n";
    return text;
}

bool sameContent(const fs::path& file, std::string_view content) {
    std::error_code error;
    // The size is compared first, so a file of another length is not read at all.
    if (fs::file_size(file, error) != content.size() || error) return false;
    std::optional<std::string> present = readWhole(file);
    return present && *present == content;
}

}  // namespace

std::vector<std::string> fillSystemDirectory(DosDrive& drive, const fs::path& dataDir,
                                             std::span<const std::string_view> operatorFiles) {
    std::error_code error;
    fs::create_directories(drive.root(), error);
    if (error)
        throw RunError(dosErrorOf(error, kPathNotFound), "Cannot make the drive root: " + error.message());
    const fs::path system = drive.hostPath(DosPath{{"AW"}, {}});
    // create_directory() also returns false, without an error, when the directory already exists,
    // so only a set error counts as failure.
    if (!fs::is_directory(fs::status(system, error)) && !fs::create_directory(system, error) && error)
        throw RunError(dosErrorOf(error, kPathNotFound), "Cannot make C:\\AW\\: " + error.message());

    std::vector<fs::path> dataFiles;
    fs::directory_iterator entries(dataDir, error);
    if (error) throw RunError(kPathNotFound, "No data folder " + dataDir.string());
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        std::error_code entryError;
        if (isExactDosName(entries->path().filename().string()) && entries->is_regular_file(entryError))
            dataFiles.push_back(entries->path());
    }
    // A failed increment makes the iterator equal to the end, so the loop stops quietly and the
    // error has to be looked at here.
    if (error) throw RunError(kDeviceIoError, "Cannot read the data folder " + dataDir.string());
    // A directory is listed in no fixed order; sorting makes the order of the writes and of the
    // problems the same on each run.
    std::sort(dataFiles.begin(), dataFiles.end());

    const fs::path recordFile = system / kShippedRecordName;
    Record record = readRecord(recordFile);
    bool recordChanged = false;
    std::vector<std::string> problems;
    for (const fs::path& dataFile : dataFiles) {
        const std::string name = dosName(dataFile.filename().string());
        std::optional<std::string> content = readWhole(dataFile);
        if (!content) throw RunError(kDeviceIoError, "Cannot read " + dataFile.string());
        const std::string mark = contentMark(*content);
        const bool operators =
            std::any_of(operatorFiles.begin(), operatorFiles.end(),
                        [&](std::string_view pattern) { return matchesDosPattern(name, pattern); });
        auto recorded = record.find(name);
        // A recorded operator file is left alone whatever has shipped since. Another file is left
        // alone while its mark is unchanged, even if it was edited or deleted on the drive; with a
        // recorded mark that differs from the new one, it goes on to be replaced.
        if (recorded != record.end() && (operators || recorded->second == mark)) continue;

        // A name the drive refuses (a link out of the root) is there, though not for the drive.
        fs::path host;
        // Starts as a link, so that when hostPath() throws, the name is neither missing nor
        // replaceable and nothing is written.
        fs::file_status status(fs::file_type::symlink);
        try {
            host = drive.hostPath(DosPath{{"AW"}, name});
            status = fs::symlink_status(host, error);
        } catch (const RunError&) {
        }
        const bool missing = status.type() == fs::file_type::not_found;
        // A file that already has the shipped content is not written again, but it is still
        // recorded below.
        const bool replaceable =
            !operators && status.type() == fs::file_type::regular && !sameContent(host, *content);
        if (missing || replaceable) {
            try {
                writeWhole(host, *content);
            } catch (const RunError& e) {
                problems.push_back("cannot fill C:\\AW\\" + name + ": " + e.what());
                // Leaves the record as it was for this name, so the next run tries the file again.
                continue;
            }
        }
        // Recorded even when nothing was written. An operator file found in place is thereby
        // settled, and is not filled in again if it is deleted later.
        record[name] = mark;
        recordChanged = true;
    }
    // Written once, after the files. If this fails, the next run finds the same content in place
    // and records it without copying again.
    if (recordChanged) {
        try {
            writeWhole(recordFile, formatRecord(record));
        } catch (const RunError& e) {
            problems.push_back(std::string("cannot keep the record of the shipped files: ") + e.what());
        }
    }
    return problems;
}

}  // namespace aw
