/*
 * Forwards calls to the PDF writer it owns and turns the writer's stored error state into C++
 * exceptions. A checked call runs first, then the last error is read, and either the result is
 * passed on or the error's number and text are thrown. Section writers can therefore run long
 * sequences of drawing calls without testing each one. The calls that open the document or load
 * fonts and images skip that check, so their callers must test the returned value themselves.
 */
#pragma once
// The PDF writer's calls as the export's section writers make them: a call the writer raises an error for
// throws CPdfLibException, which the export catches (it never leaves this folder). begin_document, load_font and
// the picture loads answer -1 for a refusal instead.

#include "platform/WinTypes.h"
#include "platform/pdf/PdfLib.h"

#include <memory>
#include <string>

// Holds its own number and text, so the catching code needs no access to the writer to report the
// failure.
struct CPdfLibException {
    int number = 0;
    CString text;
};

class CPdfLibCalls {
public:
    // Takes over the writer, which must not be null: the methods below dereference it without a
    // test.
    explicit CPdfLibCalls(std::unique_ptr<platform::pdf::IPdfLib> lib) : m_lib(std::move(lib)) {}

    // The writer's call returns nothing, so the comma expression supplies a 0 for Check to take.
    // The call is evaluated as part of the argument and has finished before Check asks for the
    // error. The other calls without a result use the same form.
    void set_info(const CString& key, const CString& value) { Check((m_lib->set_info(key, value), 0)); }
    // Not checked: a refusal comes back as -1 and throws nothing, so a caller that ignores the
    // result would go on without an open document.
    int begin_document(const CString& file, const CString& options) { return m_lib->begin_document(file, options); }
    void end_document(const CString& options) { Check((m_lib->end_document(options), 0)); }
    void begin_page_ext(double w, double h, const CString& options) {
        Check((m_lib->begin_page_ext(w, h, options), 0));
    }
    void suspend_page(const CString& options) { Check((m_lib->suspend_page(options), 0)); }
    void resume_page(const CString& options) { Check((m_lib->resume_page(options), 0)); }
    void end_page_ext(const CString& options) { Check((m_lib->end_page_ext(options), 0)); }
    // A refusal is an ordinary answer here, which lets the caller try another encoding or report
    // the face without catching an exception.
    int load_font(const CString& face, const CString& encoding, const CString& options) {
        return m_lib->load_font(face, encoding, options);
    }
    void setfont(int font, double size) { Check((m_lib->setfont(font, size), 0)); }
    void setcolor(const CString& fstype, const CString& space, double c1, double c2, double c3, double c4) {
        Check((m_lib->setcolor(fstype, space, c1, c2, c3, c4), 0));
    }
    // The width is handed on only when no error is set, so a failed measurement cannot slip into a
    // layout calculation.
    double stringwidth(const CString& text, int font, double size) {
        return Check(m_lib->stringwidth(text, font, size));
    }
    void show_xy(const CString& text, double x, double y) { Check((m_lib->show_xy(text, x, y), 0)); }
    void fit_textline(const CString& text, double x, double y, const CString& options) {
        Check((m_lib->fit_textline(text, x, y, options), 0));
    }
    int load_image(const CString& type, const CString& file, const CString& options) {
        return m_lib->load_image(type, file, options);
    }
    // The pixels stay the caller's; the wrapper passes the pointer on and keeps no copy. As with
    // load_image, the result must be tested before it goes to fit_image.
    int load_image_pixels(const uint32_t* topRow, int width, int height, ptrdiff_t stride, int dpi,
                          const CString& options) {
        return m_lib->load_image_pixels(topRow, width, height, stride, dpi, options);
    }
    void fit_image(int image, double x, double y, const CString& options) {
        Check((m_lib->fit_image(image, x, y, options), 0));
    }
    int add_textflow(int tf, const CString& text, const CString& options) {
        return Check(m_lib->add_textflow(tf, text, options));
    }
    // The returned text is the writer's answer about the placement and is no error in itself. The
    // caller has to read it to learn how the placement ended, since only a raised error throws.
    CString fit_textflow(int tf, double llx, double lly, double urx, double ury, const CString& options) {
        return Check(m_lib->fit_textflow(tf, llx, lly, urx, ury, options));
    }
    void delete_textflow(int tf) { Check((m_lib->delete_textflow(tf), 0)); }
    int add_table_cell(int table, int column, int row, const CString& text, const CString& options) {
        return Check(m_lib->add_table_cell(table, column, row, text, options));
    }
    // Works like fit_textflow: the answer must be read even when nothing was thrown.
    CString fit_table(int table, double llx, double lly, double urx, double ury, const CString& options) {
        return Check(m_lib->fit_table(table, llx, lly, urx, ury, options));
    }
    double info_table(int table, const CString& key) { return Check(m_lib->info_table(table, key)); }
    void delete_table(int table, const CString& options) { Check((m_lib->delete_table(table, options), 0)); }
    int create_bookmark(const CString& text, const CString& options) {
        return Check(m_lib->create_bookmark(text, options));
    }
    int create_action(const CString& type, const CString& options) {
        return Check(m_lib->create_action(type, options));
    }
    void create_annotation(double llx, double lly, double urx, double ury, const CString& type,
                           const CString& options) {
        Check((m_lib->create_annotation(llx, lly, urx, ury, type, options), 0));
    }

private:
    // The argument is evaluated before the body runs, so LastError is read after the wrapped call.
    // This relies on the writer reporting null once a call has succeeded. When it reports an
    // error, the value is dropped and the exception leaves in its place.
    template <class T> T Check(T value) {
        if (const platform::pdf::PdfError* e = m_lib->LastError())
            throw CPdfLibException{e->number, e->text};
        return value;
    }

    std::unique_ptr<platform::pdf::IPdfLib> m_lib;
};
