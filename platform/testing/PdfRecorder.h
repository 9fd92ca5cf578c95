#pragma once
// A stand-in for the PDF writer in tests: it records every call with its arguments and option list, hands out
// handles in order, measures text as 0.5 em per byte and answers fits from a script; any call can be made to
// fail with a chosen error. It checks option lists with the writer's own parser keys only where a test asks.

#include "platform/pdf/PdfLib.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace platform::pdf {

// A bottom-up 24-bit BMP file of width x height pixels of 0x00RRGGBB words, rows from the top `stride` words
// apart; its header gives `dpi` (none for 0 or less).
std::string EncodeBmp24(const uint32_t* topRow, int width, int height, ptrdiff_t stride, int dpi);

class PdfRecorder final : public IPdfLib {
public:
    struct Call {
        std::string name;
        std::string args;    // the arguments but the option list, joined by "|"
        std::string options; // the option list
        int page = 0;        // 1-based page the call went to, 0 outside a page
    };

    // Makes the n-th (1-based) call of that name fail: -1 / "_error" and the error raised; -1 for n fails all.
    void FailOn(const std::string& name, int n, int number, const std::string& text);
    // Makes begin_document, load_font or load_image answer -1 (their refusal, not an exception).
    void RefuseOn(const std::string& name, int n);
    // Answers for fit_textflow and fit_table, taken in order; when none is left, "_stop".
    void QueueAnswer(const std::string& name, const std::string& answer) { m_answers[name].push_back(answer); }
    // info_table's answer after each fit_table, in order; default 1.
    void QueueRowCount(double rows) { m_rowCounts.push_back(rows); }

    // The bytes of each file load_image was given, and each picture load_image_pixels was given as a 24-bit BMP
    // file, in call order (empty when it could not be read).
    const std::vector<std::string>& LoadedImages() const { return m_images; }

    const std::vector<Call>& Calls() const { return m_calls; }
    std::vector<Call> CallsNamed(const std::string& name) const;
    int PageCount() const { return m_pages; }
    bool DocumentEnded() const { return m_ended; }

    const PdfError* LastError() const override { return m_raised ? &m_error : nullptr; }
    void set_info(const std::string& key, const std::string& value) override;
    int begin_document(const std::string& fileName, const std::string& options) override;
    void end_document(const std::string& options) override;
    void begin_page_ext(double width, double height, const std::string& options) override;
    void suspend_page(const std::string& options) override;
    void resume_page(const std::string& options) override;
    void end_page_ext(const std::string& options) override;
    int load_font(const std::string& face, const std::string& encoding, const std::string& options) override;
    void setfont(int font, double size) override;
    void setcolor(const std::string& fstype, const std::string& colorspace, double c1, double c2, double c3,
                  double c4) override;
    double stringwidth(const std::string& text, int font, double size) override;
    void show_xy(const std::string& text, double x, double y) override;
    void fit_textline(const std::string& text, double x, double y, const std::string& options) override;
    int load_image(const std::string& type, const std::string& fileName, const std::string& options) override;
    int load_image_pixels(const uint32_t* topRow, int width, int height, ptrdiff_t stride, int dpi,
                          const std::string& options) override;
    void fit_image(int image, double x, double y, const std::string& options) override;
    int add_textflow(int textflow, const std::string& text, const std::string& options) override;
    std::string fit_textflow(int textflow, double llx, double lly, double urx, double ury,
                             const std::string& options) override;
    void delete_textflow(int textflow) override;
    int add_table_cell(int table, int column, int row, const std::string& text, const std::string& options) override;
    std::string fit_table(int table, double llx, double lly, double urx, double ury,
                          const std::string& options) override;
    double info_table(int table, const std::string& keyword) override;
    void delete_table(int table, const std::string& options) override;
    int create_bookmark(const std::string& text, const std::string& options) override;
    int create_action(const std::string& type, const std::string& options) override;
    void create_annotation(double llx, double lly, double urx, double ury, const std::string& type,
                           const std::string& options) override;

private:
    // Records the call; true when it is to fail (the error is then raised).
    bool Record(const std::string& name, const std::string& args, const std::string& options);
    bool Refused(const std::string& name);
    std::string Answer(const std::string& name);

    struct Failure {
        int n;
        int number;
        std::string text;
    };
    std::vector<Call> m_calls;
    std::map<std::string, int> m_counts;
    std::map<std::string, std::vector<Failure>> m_failures;
    std::map<std::string, std::vector<int>> m_refusals;
    std::map<std::string, std::deque<std::string>> m_answers;
    std::deque<double> m_rowCounts;
    std::vector<std::string> m_images;
    double m_lastRowCount = 1;
    int m_pages = 0, m_current = 0, m_handles = 0;
    bool m_ended = false;
    bool m_raised = false;
    PdfError m_error;
};

} // namespace platform::pdf
