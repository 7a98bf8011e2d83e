/*
 * Fills the program-wide crop, soil and station catalogues by listing data directories and reading
 * only as much of each file's header as needed. TDataFileHeader starts with the keys a kind needs
 * and takes lines until each of those keys is found. Read feeds the lines in chunks from a file,
 * and Parse feeds them from memory. ReadDataFileInfo turns the values into a TSmrMenuItem, and
 * ReadDataDirectory does this for every file of a folder in name order. BuildDataCatalogues reads
 * four folders and folds the weather folder's files into the station catalogue by description and
 * format.
 */
#include "reruns/DataCatalogue.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>

#include "core/SmSession.h"
#include "textio/Dialogs.h"
#include "textio/DxErrors.h"
#include "textio/Fd.h"
#include "textio/Paths.h"
#include "textio/Platform.h"
#include "textio/StrUtils.h"

namespace fs = std::filesystem;

TSmCatalogue CropCatalogue;
TSmCatalogue SoilCatalogue;
TSmCatalogue StationCatalogue;

namespace {
const char* const KeyCrop = "CRPNAM";
const char* const KeySoil = "SOLNAM";
const char* const KeyDescription = "** SMXDESCRIPTION";
const char* const KeyFormat = "** SMXFORMAT";
const char* const KeyYearNr = "** SMXYEARNR";
const char* const KeyYears = "** SMXYEARS";

constexpr int FormatYearly = 2;  // one file per year: its year is "** SMXYEARNR"

// An absent format gives -1, the same as TSmrMenuItem's default, so it never counts as
// FormatYearly.
int FormatOf(const std::string& value) { return value.empty() ? -1 : StrToIntOrZero(value); }
}  // namespace

void TDataFileHeader::Start(int kind)
{
    m_kind = kind;
    m_keys.clear();
    switch (kind) {
        case dkCrop:
            m_keys.push_back({KeyCrop, {}});
            break;
        case dkSoil:
            m_keys.push_back({KeySoil, {}});
            break;
        case dkWeather:
            // Complete reads these keys by index 0 to 3, so this order must stay.
            for (const char* k : {KeyDescription, KeyFormat, KeyYearNr, KeyYears})
                m_keys.push_back({k, {}});
            break;
        default:
            break;
    }
}

bool TDataFileHeader::Complete() const
{
    // A crop or soil header is complete once its single name key is found.
    if (m_kind != dkWeather) return std::all_of(m_keys.begin(), m_keys.end(), [](const TKey& k) { return k.found; });
    // m_keys: description, format, year number, years
    if (!m_keys[0].found || !m_keys[1].found) return false;
    // Example: format "2" then needs SMXYEARNR, and any other format needs SMXYEARS. Complete is
    // checked after every key, so the order of the lines in the file does not matter.
    return FormatOf(m_keys[1].value) == FormatYearly ? m_keys[2].found : m_keys[3].found;
}

bool TDataFileHeader::Take(std::string_view line)
{
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view key = line.substr(0, eq);
    for (TKey& k : m_keys) {
        // A key already found is passed over, so only its first line counts. The text before "="
        // is compared untrimmed: "CRPNAM = x" has the key "CRPNAM " and does not match.
        if (k.found || key != k.key) continue;
        k.found = true;
        k.value = TrimBlanks(line.substr(eq + 1));
        return Complete();
    }
    return false;
}

void TDataFileHeader::Parse(std::string_view text, int kind)
{
    Start(kind);
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        // Stops when every needed key is found, or after a last line that has no line break.
        if (Take(line) || nl == std::string_view::npos) return;
        text.remove_prefix(nl + 1);
    }
}

bool TDataFileHeader::Read(const std::string& fullName, int kind)
{
    Start(kind);
    // Non-blocking, so that a pipe among the data files cannot hold up the start.
    m_problem.clear();
    TFd fd(plat::Open(plat::PathOf(fullName), plat::OpenRead | plat::OpenNonBlock));
    if (fd.get() < 0) {
        m_problem = std::strerror(errno);
        return false;
    }
    plat::TFileStat st;
    // A failed stat, a directory or a pipe is refused before any read.
    if (plat::StatFd(fd.get(), st) != 0 || !st.Regular) {
        m_problem = "not a regular file";
        return false;
    }

    // Text before "=" longer than the longest key cannot match one. Example: with "**
    // SMXDESCRIPTION" (17 characters), an 18-character start of a line with no "=" is dropped.
    std::size_t longestKey = 0;
    for (const TKey& k : m_keys)
        longestKey = std::max(longestKey, std::strlen(k.key));

    // Lines are taken as they complete; a line that cannot start with a wanted key is skipped
    // without being kept, so a file without line breaks costs no memory.
    char buf[16384];
    std::string partial;
    bool skipping = false;
    for (;;) {
        const long long n = plat::Read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            m_problem = std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        std::string_view chunk(buf, static_cast<std::size_t>(n));
        while (!chunk.empty()) {
            const std::size_t nl = chunk.find('\n');
            const std::string_view piece = chunk.substr(0, nl);
            if (!skipping) {
                // A line wholly inside this chunk is taken without being copied.
                if (partial.empty() && nl != std::string_view::npos) {
                    if (Take(piece)) return true;
                } else {
                    // A line that straddles chunks is gathered in partial until its line break
                    // arrives.
                    partial.append(piece);
                    if (nl != std::string_view::npos) {
                        if (Take(partial)) return true;
                        partial.clear();
                    } else if (partial.size() > longestKey && !Wanted(partial)) {
                        skipping = true;
                        partial.clear();
                    }
                }
            }
            if (nl == std::string_view::npos) break;
            // A line break ends skipping, and the next line starts fresh.
            skipping = false;
            chunk.remove_prefix(nl + 1);
        }
    }
    // The file's last line, when it has no line break.
    if (!skipping && !partial.empty()) Take(partial);
    // A readable file counts as read even if keys are missing; callers judge by the values.
    return true;
}

bool TDataFileHeader::Wanted(std::string_view line) const
{
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view key = line.substr(0, eq);
    // Only keys not yet found count, matching Take, which ignores found keys.
    return std::any_of(m_keys.begin(), m_keys.end(), [&](const TKey& k) { return !k.found && key == k.key; });
}

std::string TDataFileHeader::ReadHeaderValue(std::string_view key) const
{
    for (const TKey& k : m_keys)
        if (key == k.key) return k.value;
    return {};
}

bool ReadDataFileInfo(const std::string& FullName, TSmrMenuItem& Item, int Kind)
{
    TDataFileHeader header;
    if (!header.Read(FullName, Kind)) return false;
    switch (Kind) {
        case dkCrop:
            Item.Description = StripQuotes(header.ReadHeaderValue(KeyCrop));
            break;
        case dkSoil:
            Item.Description = StripQuotes(header.ReadHeaderValue(KeySoil));
            break;
        case dkWeather: {
            Item.Description = header.ReadHeaderValue(KeyDescription);
            const std::string format = header.ReadHeaderValue(KeyFormat);
            // Without a format line, Item.Format keeps what it had (-1 for a new item).
            if (!format.empty()) Item.Format = StrToIntOrZero(format);
            if (Item.Format == FormatYearly) {
                Item.YearBegin = StrToIntOrZero(header.ReadHeaderValue(KeyYearNr));
                // A yearly file covers just its own year.
                Item.YearEnd = Item.YearBegin;
            } else {
                const std::string years = header.ReadHeaderValue(KeyYears);
                // Years text beginning with "1000" sets both ends to 1000.
                if (years.rfind("1000", 0) == 0) {
                    Item.YearBegin = Item.YearEnd = 1000;
                } else {
                    // The first and last four characters give the range. Example: "1971-2000"
                    // gives 1971 and 2000; text shorter than four characters is used whole for
                    // both.
                    Item.YearBegin = StrToIntOrZero(std::string_view(years).substr(0, 4));
                    Item.YearEnd =
                        StrToIntOrZero(std::string_view(years).substr(years.size() < 4 ? 0 : years.size() - 4));
                }
            }
            break;
        }
        default:
            break;
    }
    Item.FileName = dx::ExtractFileName(FullName);
    // A file without a description is not catalogued.
    return !Item.Description.empty();
}

bool ReadDataDirectory(TSmCatalogue& List, const std::string& Dir, int Kind, std::vector<std::string>* unreadable)
{
    std::string dir = dx::WithTrailingSeparator(dx::NativePath(Dir));
    std::error_code ec;
    if (!dir.empty() && !fs::is_directory(plat::PathOf(dir), ec)) {
        // The folder may be written in another case than it has on disk.
        std::string bare = dir;
        // Drops the trailing separator before resolving the name's case.
        bare.pop_back();
        const fs::path resolved = dx::ResolveCase(bare);
        if (fs::is_directory(resolved, ec)) dir = dx::WithTrailingSeparator(plat::PathText(resolved));
    }
    // An empty directory name lists the current directory.
    const fs::path listDir = dir.empty() ? fs::path(".") : plat::PathOf(dir);
    fs::directory_iterator it(listDir, ec);
    if (ec) throw ESmError("Error finding data info from directory " + (dir.empty() ? std::string("./") : dir));

    // The listing order of a directory is arbitrary here; name order keeps catalogues alike everywhere.
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        // An error partway through ends the listing and keeps the names gathered so far.
        if (ec) break;
        names.push_back(plat::PathText(it->path().filename()));
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        TSmrMenuItem item;
        if (ReadDataFileInfo(dir + name, item, Kind)) {
            // Entries are appended and never deduplicated here, so two files with one description
            // both appear.
            List.push_back({item.Description, std::move(item)});
        } else if (unreadable) {
            // A folder among the files is no data file; anything else that cannot be read is.
            std::error_code dirEc;
            if (fs::is_directory(plat::PathOf(dir + name), dirEc)) continue;
            TDataFileHeader header;
            // The header is read again only to get the reason. A readable file that merely lacks a
            // description is not reported.
            if (!header.Read(dir + name, Kind))
                unreadable->push_back(plat::PathText(fs::absolute(plat::PathOf(dir + name), dirEc).lexically_normal()) +
                                      ": " + header.Problem());
        }
    }
    // Always true; a folder that cannot be listed throws instead.
    return true;
}

int FindStation(std::string_view Description, int Format, const TSmCatalogue& List)
{
    // The first entry matching both description and format wins; -1 when none matches.
    for (std::size_t i = 0; i < List.size(); ++i)
        if (List[i].Item.Description == Description && List[i].Item.Format == Format) return static_cast<int>(i);
    return -1;
}

void MergeStationLists(TSmCatalogue& WeatherList, TSmCatalogue& Catalogue)
{
    // The first entry of each description and format, as FindStation would find it.
    std::map<std::pair<std::string, int>, std::size_t> first;
    // emplace keeps the first index when a key repeats, as FindStation would.
    for (std::size_t i = 0; i < Catalogue.size(); ++i)
        first.emplace(std::make_pair(Catalogue[i].Item.Description, Catalogue[i].Item.Format), i);
    for (TSmCatalogueEntry& w : WeatherList) {
        const auto key = std::make_pair(w.Item.Description, w.Item.Format);
        const auto found = first.find(key);
        if (found == first.end()) {
            w.Item.FileName = dx::ChangeFileExt(w.Item.FileName, ".");
            // Later weather files of the same station then widen this new entry instead of adding
            // another.
            first.emplace(key, Catalogue.size());
            Catalogue.push_back({w.Item.Description, w.Item});
        } else {
            TSmrMenuItem& station = Catalogue[found->second].Item;
            // Example: an entry for 1990 to 1990 and a file for 1991 give 1990 to 1991.
            station.YearBegin = std::min(station.YearBegin, w.Item.YearBegin);
            station.YearEnd = std::max(station.YearEnd, w.Item.YearEnd);
        }
    }
}

void BuildDataCatalogues()
{
    // Throws when there is no current session.
    if (!CurrentSession) throw ESmError("There is no session to take the data directories from.");
    BuildDataCatalogues(CurrentSession->FileManager);
}

void BuildDataCatalogues(const TSmFileManager& fileManager, std::vector<std::string>* unreadable)
{
    TBusyCursor busy;
    // The catalogues are emptied first, so a rebuild does not duplicate entries; the weather list
    // is local and only its merge is kept.
    FreeDataCatalogues();
    TSmCatalogue weather;
    ReadDataDirectory(CropCatalogue, fileManager.CropPath(), dkCrop, unreadable);
    ReadDataDirectory(SoilCatalogue, fileManager.SoilPath(), dkSoil, unreadable);
    // Climate stations go in first, so the merge extends them rather than adding duplicates.
    ReadDataDirectory(StationCatalogue, fileManager.ClimatePath(), dkWeather, unreadable);
    ReadDataDirectory(weather, fileManager.WeatherPath(), dkWeather, unreadable);
    MergeStationLists(weather, StationCatalogue);
}

void FreeDataCatalogues()
{
    CropCatalogue.clear();
    SoilCatalogue.clear();
    StationCatalogue.clear();
}
