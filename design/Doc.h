#pragma once
// The document of the design program's single-document frame. It holds no design: the design view owns the
// working design and opens and saves it itself, so the document serialises nothing and keeps only its own
// modified flag, which nothing uses for the design.

class CDoc {
public:
    CDoc() = default;
    virtual ~CDoc() = default;

    // Writes nothing when storing and reads nothing when loading.
    virtual void Serialize(bool storing) { (void)storing; }
    virtual bool OnNewDocument() { return true; }
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

private:
    bool m_modified = false;
};
