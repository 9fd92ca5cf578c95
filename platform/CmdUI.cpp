/*
 * Looks up and runs command and update handlers by id, and lets a CCmdUI collect what an update
 * handler asks for. DoUpdate passes the object to the table, whose handler calls back into its
 * setters; the results stay in the object for the caller to read. Commands and updates are kept
 * apart but follow the same lookup rule.
 */
#include "platform/CmdUI.h"

#include <stdexcept>
#include <string>

void CCmdUI::SetCheck(int check) {
    m_check = check;
}

// Shares m_check with SetCheck, so whichever is called last decides the mark.
void CCmdUI::SetRadio(BOOL on) {
    m_check = on ? 1 : 0;
}

// With no update handler and bDisableIfNoHandler false, the enabled state stays empty.
void CCmdUI::DoUpdate(const platform::CCommandTable& table, BOOL bDisableIfNoHandler) {
    if (!table.Update(*this) && bDisableIfNoHandler)
        Enable(table.HasCommand(m_nID));
}

namespace platform {
namespace {

// Returns a pointer into the table's own storage, so it must not be kept across a change to the
// table. Both range ends are inclusive: with 100..199 added before 150..160, id 155 gets the
// first.
template <typename F, typename R>
const F* Find(const std::unordered_map<UINT, F>& single, const std::vector<R>& ranges, UINT id) {
    if (const auto it = single.find(id); it != single.end())
        return &it->second;
    for (const R& range : ranges) {
        if (id >= range.first && id <= range.last)
            return &range.handler;
    }
    return nullptr;
}

} // namespace

void CCommandTable::OnCommand(UINT id, Handler handler) {
    // Removes the id's own entry only; a range holding the id then answers for it.
    if (!handler) {
        m_commands.erase(id);
        return;
    }
    // emplace leaves an existing entry in place, so the old handler survives the throw.
    if (!m_commands.emplace(id, std::move(handler)).second)
        throw std::logic_error("command " + std::to_string(id) + " has a handler already");
}

void CCommandTable::OnCommandRange(UINT first, UINT last, Handler handler) {
    m_commandRanges.push_back({first, last, std::move(handler)});
}

void CCommandTable::OnUpdate(UINT id, UpdateHandler handler) {
    if (!handler) {
        m_updates.erase(id);
        return;
    }
    if (!m_updates.emplace(id, std::move(handler)).second)
        throw std::logic_error("command " + std::to_string(id) + " has an update handler already");
}

void CCommandTable::OnUpdateRange(UINT first, UINT last, UpdateHandler handler) {
    m_updateRanges.push_back({first, last, std::move(handler)});
}

const CCommandTable::Handler* CCommandTable::FindCommand(UINT id) const {
    return Find(m_commands, m_commandRanges, id);
}

const CCommandTable::UpdateHandler* CCommandTable::FindUpdate(UINT id) const {
    return Find(m_updates, m_updateRanges, id);
}

bool CCommandTable::Execute(UINT id) const {
    const Handler* handler = FindCommand(id);
    if (!handler || !*handler)
        return false;
    // A copy: the handler may change the table.
    const Handler run = *handler;
    run(id);
    return true;
}

bool CCommandTable::Update(CCmdUI& cmdUI) const {
    const UpdateHandler* handler = FindUpdate(cmdUI.m_nID);
    if (!handler || !*handler)
        return false;
    // Copied for the same reason as in Execute.
    const UpdateHandler run = *handler;
    run(&cmdUI);
    return true;
}

} // namespace platform
