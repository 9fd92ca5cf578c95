#pragma once
// The table of installed files, shared by the set-up and the uninstaller: each item pairs the id of a carried
// file with its path below the install folder.

#include "platform/WinTypes.h"

#include <memory>
#include <vector>

struct InstallItem {
    int id;
    CString path; // relative, '/' between folders (cp1251)
};

class InterfaceInstallData {
public:
    virtual unsigned GetCount() const = 0;
    virtual bool GetItem(const InstallItem** item, unsigned index) const = 0;

protected:
    ~InterfaceInstallData() = default;
};

class CInstallData : public InterfaceInstallData {
public:
    CInstallData();
    virtual ~CInstallData() = default;

    unsigned GetCount() const override { return static_cast<unsigned>(m_items.size()); }
    bool GetItem(const InstallItem** item, unsigned index) const override;

private:
    std::vector<std::unique_ptr<InstallItem>> m_items;
};

// The data folders the uninstaller removes when empty, in order.
const std::vector<CString>& InstalledDataFolders();

// Whether this build carries the file of the id. It leaves out the maker palettes whose colours it has no data
// for and the PDF library, which the system's packages provide; the set-up skips those, and a carried file
// missing from its payload fails the copy like any file it cannot write.
bool IsCarriedId(int id);
// The ids of the table this build leaves out, in table order.
const std::vector<int>& LeftOutIds();
// The installed programs get mode 0755, everything else 0644.
bool IsProgramId(int id);

// Item ids of this build beyond the table: the two program icons.
constexpr int kStitchoraIconId = 1200;
constexpr int kTintariumIconId = 1201;
// The agreement (RTF) among the set-up's own resources.
constexpr int kAgreementId = 900;
