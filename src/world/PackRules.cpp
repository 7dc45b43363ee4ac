/*
 * Judges a pack from what its entries declare, without touching their data. plan works in stages
 * and stops at the first refusal: the number of entries, each entry by itself, the folder the
 * world sits in, the match of entries to the world's file list, and last the files still missing.
 * The later stages split names at slashes and cut off the folder, relying on the first pass having
 * refused malformed and repeated names. Helpers return a problem as text, with an empty string for
 * none.
 */
#include "world/PackRules.h"

#include <algorithm>
#include <set>

#include "common/VisibleText.h"
#include "world/WorldFiles.h"

namespace {

// File types as a Unix mode holds them, in octal; they are values of one field, not separate
// flags, so they are compared whole after masking with typeBits.
constexpr std::uint32_t typeBits = 0170000;
constexpr std::uint32_t regularType = 0100000;
constexpr std::uint32_t folderType = 0040000;
constexpr std::uint32_t linkType = 0120000;
constexpr std::uint32_t dosFolder = 0x10;
constexpr std::uint16_t encryptedFlag = 1;

// What macOS adds beside a compressed folder: never the world's place.
const std::string appleFolder = "__MACOSX";

// Folds A to Z only, whatever the locale. Other bytes pass unchanged, so accented letters that
// differ in case count as different.
char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameButForCase(const std::string& a, const std::string& b) {
    // The sizes must be compared first: std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowered(x) == lowered(y);
           });
}

bool endsWith(const std::string& text, const std::string& end) {
    // The size test keeps the subtraction below from wrapping when the text is shorter than the
    // ending.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string quoted(const std::string& name) {
    return "\"" + visibleText(name) + "\"";
}

std::uint32_t unixType(const PackEntry& entry) {
    // Attributes 0x41ED0010 give the mode 0x41ED, octal 040755, and the mask leaves 040000, a
    // folder. Zero means the archiver recorded no Unix type.
    return (entry.attributes >> 16) & typeBits;
}

bool isFolder(const PackEntry& entry) {
    const std::uint32_t type = unixType(entry);
    // A trailing slash is enough by itself. The MS-DOS folder bit counts only when there is no
    // Unix type to go by.
    return endsWith(entry.name, "/") || type == folderType ||
           (type == 0 && (entry.attributes & dosFolder) != 0);
}

// Why a name could not be written as it stands inside a folder of the
// reader's choosing, or "".
std::string nameProblem(const std::string& name) {
    if (name.size() > packrules::maxNameBytes) {
        return "a name of " + std::to_string(name.size()) + " bytes; names hold at most " +
               std::to_string(packrules::maxNameBytes);
    }
    if (holdsControlCharacter(name)) {
        return "a control character in the name";
    }
    if (name.empty()) {
        return "an empty name";
    }
    if (name.find('\\') != std::string::npos) {
        return "a backslash in the name (zip names are separated by /)";
    }
    if (name.front() == '/') {
        return "an absolute name: it points outside the world's folder";
    }
    if (name.size() >= 2 && name[1] == ':' && lowered(name[0]) >= 'a' && lowered(name[0]) <= 'z') {
        return "a drive letter: it points outside the world's folder";
    }
    // A folder's name ends with its slash; no other part may be empty.
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The loop also runs with start at the very end, where a trailing slash leaves it: "mine/"
    // gives the one part "mine", while "mine//a" gives "mine", an empty part and "a", and is
    // refused below.
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        if (slash == std::string::npos) {
            if (start < name.size()) {
                parts.push_back(name.substr(start));
            }
            break;
        }
        parts.push_back(name.substr(start, slash - start));
        start = slash + 1;
    }
    // Whole parts are compared, so a name such as "a..b" passes.
    if (std::find(parts.begin(), parts.end(), "..") != parts.end()) {
        return "\"..\" in the name climbs out of the world's folder";
    }
    for (const std::string& part : parts) {
        // Such parts would let two spellings, "mine/a" and "mine/./a", mean the same file and slip
        // past the test for repeated names in plan.
        if (part.empty() || part == ".") {
            return "an empty or \".\" part in the name";
        }
    }
    return "";
}

std::string typeProblem(const PackEntry& entry) {
    const std::uint32_t type = unixType(entry);
    if (type == linkType) {
        return "a symbolic link, not a plain file or folder";
    }
    // Type 0 must pass: archives written without Unix modes have it on each entry.
    if (type != 0 && type != regularType && type != folderType) {
        return "a device, a pipe or a socket, not a plain file or folder";
    }
    return "";
}

// The world's file a name is, but for case: its index in the file list,
// or -1.
int worldFileLike(const std::string& name) {
    const std::vector<WorldFile>& files = worldfiles::all();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (sameButForCase(files[i].name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A name without its folder's trailing slash.
std::string bare(const std::string& name) {
    return endsWith(name, "/") ? name.substr(0, name.size() - 1) : name;
}

// Where the world's files sit: "" at the root, "F/" in the one top-level
// folder F that holds them. False, with the refusal, when they sit in more
// than one folder.
bool findFolder(const std::vector<PackEntry>& entries, std::string& folder, PackRefusal& refusal) {
    // Candidate folders, each listed once, so more than one element means that the world's files
    // really are spread out.
    std::vector<std::string> folders;
    for (const PackEntry& entry : entries) {
        const std::string name = bare(entry.name);
        const std::size_t slash = name.find('/');
        if (slash == std::string::npos) {
            if (worldFileLike(name) >= 0) {
                // One world's file at the root settles the matter, even if folders were collected
                // before it. Copies inside folders then end up among the ignored entries.
                folder.clear();
                return true;
            }
            continue;
        }
        const std::string top = name.substr(0, slash);
        const std::string rest = name.substr(slash + 1);
        // Only a file directly inside the top folder counts: "mine/sub/x" leaves a slash in rest
        // and is passed over.
        if (top != appleFolder && rest.find('/') == std::string::npos && worldFileLike(rest) >= 0 &&
            std::find(folders.begin(), folders.end(), top) == folders.end()) {
            folders.push_back(top);
        }
    }
    if (folders.size() > 1) {
        std::string names;
        for (const std::string& top : folders) {
            names += (names.empty() ? "" : ", ") + quoted(top + "/");
        }
        refusal = {"", "the world's files sit in more than one folder: " + names};
        return false;
    }
    // With no candidate the folder stays empty and no refusal is set here; plan then matches
    // nothing and reports the missing files.
    folder = folders.empty() ? "" : folders.front() + "/";
    return true;
}

std::string missingText(const std::vector<std::string>& missing, bool noneThere) {
    if (noneThere) {
        // front and back need a non-empty list, which plan makes sure of before calling. With
        // nothing found, they are a level file and a bitmap, following the order of the world's
        // file list.
        return "holds none of a world's files (such as " + missing.front() + " and " +
               missing.back() + ")";
    }
    std::string names;
    for (const std::string& name : missing) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return missing.size() == 1
               ? "the world's file " + names + " is missing; the game needs it to start"
               : "the world's files " + names + " are missing; the game needs them to start";
}

}  // namespace

std::string PackRefusal::text() const {
    return entry.empty() ? reason : quoted(entry) + ": " + reason;
}

std::string PackPlan::ignoredText() const {
    if (ignored.empty()) {
        return "";
    }
    std::string text = "ignored, not among the world's files:";
    for (std::size_t i = 0; i < ignored.size(); ++i) {
        text += (i == 0 ? " " : ", ") + quoted(ignored[i]);
    }
    return text;
}

namespace packrules {

bool isPackName(const std::string& path) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is taken
    // as the name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    for (const std::string& end : {std::string(extension), std::string(".zip")}) {
        // The name must be longer than the extension: ".zip" alone names no pack.
        if (name.size() > end.size() &&
            sameButForCase(name.substr(name.size() - end.size()), end)) {
            return true;
        }
    }
    return false;
}

std::string worldName(const std::string& path) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (!isPackName(name)) {
        return name;
    }
    // Both extensions hold a single dot, at their start, so cutting at the last dot removes just
    // the extension: "my.world.zip" becomes "my.world".
    return name.substr(0, name.rfind('.'));
}

PackRefusal notAZip() {
    return {"", "not a zip archive, or cut short"};
}

PackRefusal inconsistentHeaders() {
    return {"", "its local headers disagree with its central directory"};
}

PackRefusal damagedData(const std::string& entry) {
    return {entry, "its compressed data is damaged"};
}

PackRefusal countRefusal(std::uint64_t entries) {
    if (entries <= maxEntries) {
        return {};
    }
    return {"", "holds " + std::to_string(entries) + " entries; a pack holds at most " +
                    std::to_string(maxEntries)};
}

PackPlan plan(const std::vector<PackEntry>& entries) {
    PackPlan plan;
    plan.refusal = countRefusal(entries.size());
    if (plan.refusal.refused()) {
        return plan;
    }
    // What each entry is, whatever it is for.
    std::set<std::string> seen;
    std::uint64_t declared = 0;
    for (const PackEntry& entry : entries) {
        // The first problem found is the one reported: each later test runs only while this is
        // still empty.
        std::string problem = nameProblem(entry.name);
        if (problem.empty()) {
            problem = typeProblem(entry);
        }
        if (problem.empty() && (entry.flags & encryptedFlag) != 0) {
            problem = "encrypted";
        }
        if (problem.empty() && entry.method != stored && entry.method != deflated) {
            problem = "compressed with method " + std::to_string(entry.method) +
                      "; only stored (0) and deflate (8) are read";
        }
        // insert reports false for a name already in the set. Names are compared byte for byte, so
        // two that differ in case both pass here; the matching below refuses a case variant only
        // where it resembles a world's file.
        if (problem.empty() && !seen.insert(entry.name).second) {
            problem = "the same name twice";
        }
        if (problem.empty() && entry.size > maxFileBytes) {
            problem = "declares " + std::to_string(entry.size) +
                      " bytes uncompressed; one file holds at most 64 MB (" +
                      std::to_string(maxFileBytes) + " bytes)";
        }
        // Every entry counts, including those ignored later. The sum cannot wrap where it is
        // tested: the entries before it total at most 256 MB and this one has passed the 64 MB
        // bound. Four entries of 64 MB just fit; one more byte is refused.
        declared += entry.size;
        if (problem.empty() && declared > maxPackBytes) {
            problem = "takes the entries' declared sizes to " + std::to_string(declared) +
                      " bytes uncompressed; a pack holds at most 256 MB (" +
                      std::to_string(maxPackBytes) + " bytes)";
        }
        if (!problem.empty()) {
            plan.refusal = {entry.name, problem};
            return plan;
        }
    }

    if (!findFolder(entries, plan.folder, plan.refusal)) {
        return plan;
    }
    const std::vector<WorldFile>& files = worldfiles::all();
    std::vector<bool> found(files.size(), false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PackEntry& entry = entries[i];
        // The entry for the world's own folder is neither a world's file nor worth reporting as
        // ignored.
        if (!plan.folder.empty() && entry.name == plan.folder) {
            continue;
        }
        const bool inFolder = entry.name.compare(0, plan.folder.size(), plan.folder) == 0;
        // With the folder "mine/", the entry "mine/sub/x" becomes "sub/x" and is ignored for its
        // slash. bare drops a trailing slash so that a folder named like a world's file is still
        // recognised, and refused below.
        const std::string inside = bare(entry.name.substr(inFolder ? plan.folder.size() : 0));
        const int like =
            inFolder && inside.find('/') == std::string::npos ? worldFileLike(inside) : -1;
        if (like < 0) {
            plan.ignored.push_back(entry.name);
            continue;
        }
        const std::string& worldName = files[static_cast<std::size_t>(like)].name;
        if (isFolder(entry)) {
            plan.refusal = {entry.name, "a folder named like the world's file " + worldName};
            return plan;
        }
        if (inside != worldName) {
            plan.refusal = {entry.name, "the world's file " + worldName +
                                            " but for case (on a disk that ignores case it "
                                            "would be that file)"};
            return plan;
        }
        // No file can be marked twice: an entry that gets here is named exactly folder plus
        // worldName, and repeated names were refused in the first pass.
        found[static_cast<std::size_t>(like)] = true;
        plan.files.push_back({i, worldName});
    }

    std::vector<std::string> missing;
    for (std::size_t k = 0; k < files.size(); ++k) {
        // The count of people stands in a data file, which is not read at this stage, so 0 is
        // passed and a missing NPC file does not refuse the pack. Missing sounds do not either,
        // being optional.
        if (!found[k] && worldfiles::expected(files[k], 0)) {
            missing.push_back(files[k].name);
        }
    }
    if (!missing.empty()) {
        // The files and ignored lists stay filled beside this refusal, so a caller must check the
        // refusal before using them.
        plan.refusal = {"", missingText(missing, plan.files.empty())};
    }
    return plan;
}

}  // namespace packrules
