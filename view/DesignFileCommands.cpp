// The design view's open and save commands around the design file reader and writer: the choice of path, zip
// archives, the trailer check, the crash guard, backup copies, the recent-designs list and the messages.
#include "view/DesignFileHost.h"
#include "view/DesignZip.h"
#include "view/TabViewCore.h"

#include "design/DesignAppSettings.h"
#include "design/DesignFile.h"
#include "foundation/AppData.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/FileCrcStamp.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "palette/SymbolSet.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// A function-local static is built on the first call, so the hook is ready even when another
// static object asks for it during start-up.
platform::Hook<IDesignFileHost*>& RecentHook() {
    static platform::Hook<IDesignFileHost*> hook;
    return hook;
}

// The view state as the image view and the scroll position give it.
class CViewStateSource : public IViewStateView {
public:
    // Keeps references, so the image view and the scroll point must outlive it. ScrollTo writes
    // straight into the point passed in; WriteDesignFile passes the view's own m_scroll.
    CViewStateSource(IPatternImageView& image, CPoint& scroll) : m_image(image), m_scroll(scroll) {}
    bool HasDesignImageLayer() const override { return true; }
    int GetLayerZoom() const override { return m_image.GetZoomPercent(); }
    bool GetLayerFit() const override { return m_image.IsFitToWindow(); }
    void SetLayerFit(bool fit) override { m_image.SetFitToWindow(fit, true); }
    void SetLayerZoom(int zoom) override { m_image.SetZoomPercent(ClampZoom(zoom), true, true); }
    CPoint GetScrollPosition() const override { return m_scroll; }
    void ScrollTo(const CPoint& position) override { m_scroll = position; }

private:
    IPatternImageView& m_image;
    CPoint& m_scroll;
};

// The reader fills in the text of a detail with a placeholder (487 with the head read) itself.
CString FormatLoadDetail(const CDesignLoadResult& result) {
    // Id 0 means the reader gave no detail. A text the reader has already filled in wins over the
    // bare resource string, which would still show its placeholder.
    if (result.m_detailId == 0)
        return CString();
    return !result.m_detailText.empty() ? result.m_detailText : LoadResString(result.m_detailId);
}

// An empty folder stays empty: adding the slash would turn it into the root folder.
CString WithSlash(const CString& folder) {
    return !folder.empty() && folder.back() != '/' ? folder + "/" : folder;
}

} // namespace

// Null while no host is installed, so each caller tests the result before using it.
IDesignFileHost* GetDesignFileHost() {
    return RecentHook().Get();
}

platform::ScopedHook<IDesignFileHost*> InstallDesignFileHost(IDesignFileHost* recent) {
    return platform::ScopedHook<IDesignFileHost*>(RecentHook(), recent);
}

// Goes through the folder once per extension. A folder that can't be opened sets the error code,
// which skips the loop, so a missing folder counts as one without designs.
bool FolderHasDesignFiles(const CString& folder) {
    std::error_code error;
    for (const char* extension : {DesignExtension, ".pw"}) {
        std::filesystem::directory_iterator it(platform::ToOsPath(WithSlash(folder)), error), end;
        for (; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (platform::HasExtension(name, extension) && !it->is_directory(error))
                return true;
        }
    }
    return false;
}

// Tries the folder, its Samples and, for the user's Design folder, the installed samples, and
// stops at the first with designs. When none has any, the folder comes back as it was given, so
// the dialog still has a place to start.
CString FindDesignStartFolder(const CString& folder) {
    const CString base = WithSlash(folder);
    if (FolderHasDesignFiles(base))
        return folder;
    if (FolderHasDesignFiles(base + "Samples"))
        return base + "Samples";
    // The installed samples lie in the program folder's Design folder, which stands for the user's.
    CString userDesign;
    // Both sides are compared with a trailing slash, so "/home/u/Design" and "/home/u/Design/"
    // count as the same folder.
    if (platform::GetUserFolder(platform::kDesignFolder, userDesign) && WithSlash(userDesign) == base) {
        const CString installed = WithSlash(platform::GetProgramFolder()) + platform::kDesignFolder + "/Samples";
        if (FolderHasDesignFiles(installed))
            return installed;
    }
    return folder;
}

// False means that no file was chosen: OpenDesign and SaveDesignAs then return before they change
// the design.
bool CTabViewCore::ChooseDesignFile(CString&, bool, const CString&) {
    return false;
}

bool CTabViewCore::ChooseSiblingDesignFile(int, CString&) {
    return false;
}

bool CTabViewCore::SaveDesign() {
    CString path;
    m_pattern.GetFilePathOrDefault(path);
    // Writes in place when the design has been saved before, its file still exists and the
    // extension is a design's. In all other cases, such as a file deleted meanwhile, the user is
    // asked for a path.
    if (!m_bNewDesign && !m_pattern.m_filePath.empty() && FileExists(path) && HasDesignExtension(path))
        return SaveDesignToFile(path, true);
    return SaveDesignAs();
}

bool CTabViewCore::SaveDesignAs() {
    CString path;
    if (!ChooseDesignFile(path, false, CString()))
        return false;
    // The design is known by its new file from here on, in the recent list first of all.
    const CString title = m_designTitle;
    // The title changes before the write because WriteDesignFile hands m_designTitle to the recent
    // list. A failed write puts the old title back.
    m_designTitle = platform::GetFileTitle(path);
    if (SaveDesignToFile(path, true))
        return true;
    m_designTitle = title;
    return false;
}

bool CTabViewCore::SaveDesignToFile(const CString& path, bool addToRecent) {
    CString failure;
    if (!WriteDesignFile(path, addToRecent, &failure)) {
        // An empty failure text means there is nothing more to tell. The path and the new-design
        // flag change after a successful write, so a failed save leaves the design tied to its
        // former file.
        if (!failure.empty())
            MessageBoxText(failure, MB_ICONHAND);
        return false;
    }
    m_pattern.SetFilePath(MakeDesignFilePath(path));
    m_bNewDesign = false;
    return true;
}

bool CTabViewCore::WriteDesignFile(const CString& path, bool addToRecent, CString* failure) {
    BeforeDesignWrite();
    const CString target = MakeDesignFilePath(path);
    IDesignFileHost* recent = GetDesignFileHost();
    if (recent != nullptr)
        recent->RemoveRecentDesign(target);
    // The view state goes into m_pattern before the writer runs, since the writer takes the
    // pattern as it then stands. Without a picture the state captured earlier is kept.
    if (m_pPatternImage) {
        CViewStateSource source(*m_pPatternImage, m_scroll);
        m_pattern.m_viewState.Capture(source);
    }
    CDesignSaveResult result;
    // The leading :: reaches the free writer; the plain name would find this member function
    // first.
    if (!::WriteDesignFile(m_pattern, path, m_pOriginalImage.get(), result)) {
        // A picture that could not be saved gets its own message here, and the caller still
        // receives the general failure text. Through SaveDesignToFile the user therefore sees two
        // messages, the cause first.
        const bool picture = result.m_messageId == IDS_ORIGINAL_IMAGE_SAVE_FAILED;
        if (picture)
            MessageBoxById(IDS_ORIGINAL_IMAGE_SAVE_FAILED, MB_ICONHAND);
        if (failure != nullptr)
            *failure = picture ? LoadResString(IDS_DESIGN_SAVE_FAILED) : DesignSaveFailureText(result);
        return false;
    }
    if (addToRecent) {
        if (CAppData* settings = GetAppData())
            settings->strLastDesign = target;
        // The host makes a thumbnail, so an entry needs a bitmap to be made from.
        if (recent != nullptr && m_pPatternImage && m_pPatternImage->GetBitmap() != nullptr)
            recent->AddRecentDesign(target, m_designTitle, *m_pPatternImage->GetBitmap());
    }
    return true;
}

bool CTabViewCore::OpenDesign() {
    CString path;
    if (!ChooseDesignFile(path, true, CString()))
        return false;
    if (m_window != nullptr)
        m_window->Invalidate(true);
    return OpenDesignFile(path);
}

bool CTabViewCore::ImportSiblingDesign(int kind) {
    CString path;
    if (!ChooseSiblingDesignFile(kind, path))
        return false;
    if (m_window != nullptr)
        m_window->Invalidate(true);
    return OpenDesignFile(path);
}

// Works with two paths: the one read, which may be a copy extracted from an archive, and the one
// the user chose, which names the design in the title, the recent list, the messages and the
// settings.
bool CTabViewCore::OpenDesignFile(const CString& path) {
    CString extracted;
    const bool fromArchive = ExtractDesignFromZip(path, extracted);
    // A copy taken out of an archive is read once and deleted: it gets no backups.
    const bool opened = OpenCheckedDesign(fromArchive ? extracted : path, path, !fromArchive);
    if (fromArchive)
        ForceDeleteFile(extracted);
    CAppData* settings = GetAppData();
    if (opened) {
        // LoadDesignFromFile has already stored the path it read. For an archive that is the copy
        // just deleted, so the chosen path must replace it here.
        if (settings != nullptr)
            settings->strLastDesign = path;
        m_pattern.SetFilePath(path);
        m_bNewDesign = false;
    } else if (settings != nullptr && settings->strLastDesign == path) {
        settings->strLastDesign.clear();
    }
    return opened;
}

bool CTabViewCore::OpenCheckedDesign(const CString& path, const CString& recentPath, bool keepBackups) {
    // Runs before anything of the current design is touched, so a file refused here leaves the
    // open design on the screen. Results other than 1 go on to the reader.
    if (CFileCrcStamp(GetDesignFileMarker()).Verify(path) == 1) {
        MessageBoxById(IDS_BAD_DESIGN_CHECKSUM, MB_ICONHAND);
        return false;
    }
    CString detail;
    IDesignFileHost* recent = GetDesignFileHost();
    // Must come before the load, which replaces the picture that a postponed thumbnail is made
    // from.
    if (recent != nullptr)
        recent->FinishRecentDesign();
    // Tells LoadDesignFromFile that the checksum has been tested, so the reader is not asked to
    // verify again. The flag is taken back right after the call, so that a later direct load
    // verifies for itself.
    m_checksumVerified = true;
    const bool loaded = LoadDesignGuarded(path, detail, keepBackups);
    m_checksumVerified = false;
    if (loaded) {
        m_designTitle = platform::GetFileTitle(recentPath);
        if (recent != nullptr && m_pPatternImage && m_pPatternImage->GetBitmap() != nullptr)
            recent->AddRecentDesign(recentPath, m_designTitle, *m_pPatternImage->GetBitmap());
        return true;
    }
    if (recent != nullptr)
        recent->RemoveRecentDesign(recentPath);
    CString text = LoadResString(IDS_DESIGN_LOAD_ERROR) + "\n" + recentPath;
    if (!detail.empty())
        text += "\n" + detail;
    MessageBoxText(text, MB_ICONHAND);
    return false;
}

// Notes the path in the registry before reading and clears it afterwards, whether the read
// succeeded or not. If the program dies in between, the note stays and names the design that
// brought it down.
bool CTabViewCore::LoadDesignGuarded(const CString& path, CString& detail, bool keepBackups) {
    CAppRegistryKey().SetLatestNonLoadedDesign(path);
    m_openCountsAt.reset();
    // The steps of the design being replaced mean nothing to the next one, loaded or not.
    ResetUndo();
    const bool loaded = LoadDesignFromFile(path, detail);
    CAppRegistryKey().ClearLatestNonLoadedDesign();
    if (loaded) {
        const CAppData* settings = GetAppData();
        // Copies are made after a successful read, so an unreadable file can't push out good
        // backups. A setting of 0 turns them off.
        if (keepBackups && settings != nullptr && settings->nBackupCopies > 0)
            MakeBackupCopies(path, settings->nBackupCopies);
        RequestViewStateApply();
        if (m_window != nullptr)
            m_window->Invalidate(true);
    } else {
        m_pattern.RemoveAllParts();
    }
    OnDesignLoaded(loaded);
    return loaded;
}

// Reads the file into m_pattern and then sets up the picture, settings and zoom to match. A failed
// read leaves an empty design, not the previous one, because the reader works directly on the
// view's pattern.
bool CTabViewCore::LoadDesignFromFile(const CString& path, CString& detail) {
    detail.clear();
    m_pattern.ClearColorGroups();
    m_pattern.m_savedColorGroups.clear();
    CSymbolSet symbols;
    GetDesignAppSettings().GetDefaultSymbolSet(symbols);
    CDesignLoadResult result;
    const bool loaded = ::LoadDesignFromFile(path, m_pattern, symbols, result,
                                             m_checksumVerified ? EDesignChecksum::alreadyVerified
                                                                : EDesignChecksum::verify);
    CAppData* settings = GetAppData();
    if (!loaded) {
        detail = FormatLoadDetail(result);
        m_pattern.RemoveAllParts();
        // The previous design's picture must not stay on the screen over an empty design.
        DropStagedPicture();
        m_pPatternImage.reset();
        m_pRenderDC.reset();
        // Forgets the last design just when it is the one that failed; a failure of another file
        // leaves the setting alone.
        if (settings != nullptr && settings->strLastDesign == path)
            settings->strLastDesign.clear();
        if (m_window != nullptr)
            m_window->Invalidate(true);
        return false;
    }
    // A message id after a successful read is a warning: the user is told and loading goes on.
    if (result.m_messageId != 0)
        MessageBoxText(LoadResString(result.m_messageId) + result.m_messagePath, MB_ICONHAND);
    if (result.m_removedBeads != 0)
        MessageBoxText(FormatString(LoadResString(IDS_BEADS_OUTSIDE_REMOVED).c_str(), result.m_removedBeads), 0);
    m_pOriginalImage = std::move(result.m_originalImage);
    // The reader may have written the old design's picture to a file of its own; the host gets its
    // name so that it can be deleted later.
    if (IDesignFileHost* host = GetDesignFileHost(); host != nullptr && !result.m_originalImageFile.empty())
        host->RegisterTempFile(result.m_originalImageFile);
    // The read counted every part's colours from the beads it kept (its taking this design's place told already).
    m_openCountsAt = m_designChanges;
    if (settings != nullptr)
        settings->strLastDesign = path;
    // Repaired (beads outside the canvas dropped) or converted from an old version: saved back at once.
    if (IDesignFileHost* host = GetDesignFileHost(); host != nullptr && m_pattern.IsModified())
        host->PostSaveCommand();
    SetZoomRestoreMode(kZoomFit);
    // The flag is true during this one call, which sets the first drawing of an opened design
    // apart from later ones. The view state is asked for after it, once there is a picture to
    // apply it to.
    m_renderingOpened = true;
    RenderPattern(nullptr, true, CString());
    m_renderingOpened = false;
    RequestViewStateApply();
    return true;
}
