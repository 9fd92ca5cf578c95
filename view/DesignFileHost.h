#pragma once
// What the design view's open and save commands need of the main frame: its recent-designs list and its list of
// files to delete when it closes. The frame installs itself while it exists; without it the commands keep no list.

#include "platform/Hook.h"
#include "platform/WinTypes.h"

class CBitmap;

class IDesignFileHost {
public:
    // Puts the path first with the text and a thumbnail of the picture.
    virtual void AddRecentDesign(const CString& path, const CString& text, CBitmap& picture) = 0;
    virtual void RemoveRecentDesign(const CString& path) = 0;
    // A host may make the thumbnail of the design last added later, from the view's picture: before that
    // picture is replaced, this makes it.
    virtual void FinishRecentDesign() {}
    // A file the design reader wrote beside the design (an old design's picture), deleted when the frame closes.
    virtual void RegisterTempFile(const CString& path) = 0;
    // Queues the frame's save command: a design the reader repaired or converted is written back at once, the
    // way its user would save it.
    virtual void PostSaveCommand() {}

protected:
    ~IDesignFileHost() = default;
};

IDesignFileHost* GetDesignFileHost();
platform::ScopedHook<IDesignFileHost*> InstallDesignFileHost(IDesignFileHost* recent);

// Whether the folder holds a design file (".wvd", then ".pw"); a folder with such a name does not count.
bool FolderHasDesignFiles(const CString& folder);
// The folder an open dialog starts in: the folder, or its "Samples" sub-folder when only that one holds designs;
// for the user's Design folder also the installed "Samples" in the program folder.
CString FindDesignStartFolder(const CString& folder);
