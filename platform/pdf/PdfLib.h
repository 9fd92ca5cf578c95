#pragma once
// The PDF writer's calls, shaped and named as the PDF library the output code was written against: handles are
// ints with -1 for failure, coordinates are points from the page's bottom left, texts are cp1251 bytes, and
// every call takes its option list. A call that the library would raise an exception for returns its failure
// value and leaves the error's number and text for LastError. begin_document, load_font and load_image answer -1
// for a refusal that the caller handles as a failed step, not as an exception; LastError then tells why. Tests put
// a recorder in the writer's place.

#include "platform/pdf/PdfOptions.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::pdf {

struct PdfError {
    int number = 0;
    std::string text;
};

class IPdfLib {
public:
    virtual ~IPdfLib() = default;

    // The error the last call raised, null when it raised none.
    virtual const PdfError* LastError() const = 0;

    virtual void set_info(const std::string& key, const std::string& value) = 0;
    // The document is built in memory and written at end_document in place of the file; -1 when the file
    // cannot be written there.
    virtual int begin_document(const std::string& fileName, const std::string& options) = 0;
    virtual void end_document(const std::string& options) = 0;

    virtual void begin_page_ext(double width, double height, const std::string& options) = 0;
    virtual void suspend_page(const std::string& options) = 0;
    virtual void resume_page(const std::string& options) = 0;
    virtual void end_page_ext(const std::string& options) = 0;

    virtual int load_font(const std::string& face, const std::string& encoding, const std::string& options) = 0;
    virtual void setfont(int font, double size) = 0;
    virtual void setcolor(const std::string& fstype, const std::string& colorspace, double c1, double c2, double c3,
                          double c4) = 0;
    virtual double stringwidth(const std::string& text, int font, double size) = 0;
    virtual void show_xy(const std::string& text, double x, double y) = 0;
    virtual void fit_textline(const std::string& text, double x, double y, const std::string& options) = 0;

    virtual int load_image(const std::string& type, const std::string& fileName, const std::string& options) = 0;
    // A picture held in memory: width x height pixels of 0x00RRGGBB words, rows from the top `stride` words apart,
    // its natural size taken at `dpi` (0 or less: 96). Answers -1 as load_image does. The pixels are copied.
    virtual int load_image_pixels(const uint32_t* topRow, int width, int height, ptrdiff_t stride, int dpi,
                                  const std::string& options) = 0;
    virtual void fit_image(int image, double x, double y, const std::string& options) = 0;

    virtual int add_textflow(int textflow, const std::string& text, const std::string& options) = 0;
    virtual std::string fit_textflow(int textflow, double llx, double lly, double urx, double ury,
                                     const std::string& options) = 0;
    virtual void delete_textflow(int textflow) = 0;

    virtual int add_table_cell(int table, int column, int row, const std::string& text, const std::string& options) = 0;
    virtual std::string fit_table(int table, double llx, double lly, double urx, double ury,
                                  const std::string& options) = 0;
    virtual double info_table(int table, const std::string& keyword) = 0;
    virtual void delete_table(int table, const std::string& options) = 0;

    virtual int create_bookmark(const std::string& text, const std::string& options) = 0;
    virtual int create_action(const std::string& type, const std::string& options) = 0;
    virtual void create_annotation(double llx, double lly, double urx, double ury, const std::string& type,
                                   const std::string& options) = 0;
};

// The writer over libharu.
std::unique_ptr<IPdfLib> CreatePdfLib();
// Whether the writer finds a font file it can embed for the face ("Arial", "Arial,Bold,Italic"), asked before
// a document is begun so that a face that cannot be used is refused up front.
bool CanEmbedFace(const std::string& face);

} // namespace platform::pdf
