// The buffer folder and the names of the spill files in it.
#include "card/temp_folder.h"

#include "card/spill_file_reaper.h"

#include "foundations/file_names.h"
#include "platform/folder_sweep.h"
#include "platform/known_folders.h"
#include "platform/run_lock.h"
#include "platform/streams.h"

#include <string_view>

namespace qel {

namespace {

// Set on the user-interface thread at start-up, before any reader runs.
std::string gBufferFolder;
// Held from ClaimBufferFolder to ReleaseBufferFolder.
plat::TRunLock gBufferFolderLock;

} // namespace

std::string GetTempFolder()
{
    // Each call asks for the documents folder again and creates the folder when missing; any
    // exception, or a folder that cannot be made, answers empty.
    try {
        const std::string documents = plat::DocumentsFolder();
        if (documents.empty()) {
            return {};
        }
        // E.g. documents "/home/u/Documents" and program "/opt/qel/qelreader" give
        // "/home/u/Documents/QEL/temp/qelreader/".
        const std::string folder = AddBackslash(documents) + "QEL" + PathDelim + "temp" + PathDelim +
                                   GetFileName(plat::ProgramPath());
        return ForceDir(folder) ? AddBackslash(folder) : std::string();
    } catch (...) {
        return {};
    }
}

bool ClaimBufferFolder()
{
    const std::string folder = GetTempFolder();
    // The folder already ends in its delimiter, so the lock file ".lock" lies inside it. An empty
    // folder answers True without a lock, and any result of Take other than HeldElsewhere answers
    // True as well.
    return folder.empty() || gBufferFolderLock.Take(folder + ".lock") != plat::TRunLock::TResult::HeldElsewhere;
}

void ReleaseBufferFolder()
{
    gBufferFolderLock.Release();
}

bool InitTempFolder()
{
    try {
        // The folder is set before the probe, so it stays set when the probe fails.
        gBufferFolder = GetTempFolder();
        // The probe creates "F0.mst" and closes it as it goes out of scope; the file is left in
        // place.
        plat::TFileStream probe(SpillFileName(0), plat::fmCreate);
        return true;
    } catch (...) {
        return false;
    }
}

std::string BufferFolder()
{
    return gBufferFolder;
}

void ClearTempFolder()
{
    // Pending removals are finished while the folder name is still set.
    FlushSpillFileDisposal();
    gBufferFolder.clear();
}

std::string SpillFileName(std::uint32_t number)
{
    // E.g. number 12 gives the folder + "F12.mst"; with no folder set, the bare name, which is
    // relative to the current folder.
    return gBufferFolder + "F" + std::to_string(number) + ".mst";
}

namespace {

// "F<number>.mst", or "F<number>.mst.<number>.gone" while it is being removed.
bool IsSpillFileName(std::string_view name)
{
    const std::size_t mst = name.find(".mst");
    // "F12.mst": the part between "F" and ".mst" is "12", all digits, and rest is empty, so it
    // matches.
    if (!name.starts_with('F') || mst == std::string_view::npos || !plat::AllDigits(name.substr(1, mst - 1))) {
        return false;
    }
    const std::string_view rest = name.substr(mst + 4);
    constexpr std::string_view gone = ".gone";
    // "F12.mst.7.gone": rest ".7.gone" is 7 characters, more than 6, so at least one character
    // lies between its dot and ".gone"; that character, "7", is all digits, so it matches.
    return rest.empty() || (rest.size() > gone.size() + 1 && rest.starts_with('.') && rest.ends_with(gone) &&
                            plat::AllDigits(rest.substr(1, rest.size() - gone.size() - 1)));
}

} // namespace

int RemoveLeftSpillFiles(const std::string& Folder)
{
    // Only names that pass IsSpillFileName are removed; the count is what RemoveFilesWhere
    // answers.
    return plat::RemoveFilesWhere(Folder, [](const std::string& name) { return IsSpillFileName(name); });
}

} // namespace qel
