/*
 * Finds the on-disk spelling of a name by walking it from the left. A name that exists as written
 * is returned before the walk. Otherwise each component is kept if it exists or swapped for a
 * match that differs only in case, and the path built so far is the folder in which the next one
 * is looked up.
 */
#include "common/PathResolve.h"

#include <algorithm>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace {

bool Exists(const std::string& path)
{
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> SplitComponents(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        // Empty pieces are dropped: "/a//b/" gives "a" and "b", and ResolvePath puts the leading
        // slash back.
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

// The entry of `folder` whose name equals `component` ignoring case; the
// smallest such name when several do, so the choice never depends on the
// order the folder lists them in. Empty when none matches.
std::string FindNoCase(const std::string& folder, const std::string& component)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string best;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (::strcasecmp(name, component.c_str()) == 0 && (best.empty() || best > name))
            best = name;
    }
    ::closedir(dir);
    return best;
}

std::string Join(const std::string& folder, const std::string& component)
{
    if (folder.empty())
        return component;
    if (folder.back() == '/')
        return folder + component;
    return folder + "/" + component;
}

} // namespace

std::string ToSlashes(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::string ResolvePath(const std::string& name)
{
    const std::string slashed = ToSlashes(name);
    if (slashed.empty() || Exists(slashed))
        return slashed;

    const std::vector<std::string> parts = SplitComponents(slashed);
    std::string resolved = slashed.front() == '/' ? "/" : "";
    std::size_t i = 0;
    // With a folder "logs" holding "run.txt", "Logs/Run.TXT" becomes "logs" in the first round and
    // "logs/run.txt" in the second. i outlives the loop, so the rest is joined from the first
    // component without a match.
    for (; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const std::string asWritten = Join(resolved, part);
        if (part == "." || part == ".." || Exists(asWritten)) {
            resolved = asWritten;
            continue;
        }
        const std::string match = FindNoCase(resolved, part);
        if (match.empty())
            break;
        resolved = Join(resolved, match);
    }
    for (; i < parts.size(); ++i)
        resolved = Join(resolved, parts[i]);
    return resolved;
}
