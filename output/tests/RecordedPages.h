#pragma once
// The pages an export handed to the PDF writer, read from the writer's recorded calls: how many were finished
// (suspended for their footers) and how each lies.

#include "platform/testing/PdfRecorder.h"

#include <cstdio>
#include <string>
#include <vector>

namespace pdf_test {

// Per finished page in order: 0 begun upright, 1 begun on its side (wider than high), 2 begun upright and turned
// when it was closed.
inline std::vector<int> RecordedPageKinds(const platform::pdf::PdfRecorder& recorder) {
    const auto begun = recorder.CallsNamed("begin_page_ext");
    const auto ended = recorder.CallsNamed("end_page_ext");
    const size_t finished = recorder.CallsNamed("suspend_page").size();
    std::vector<int> kinds;
    for (size_t i = 0; i < finished && i < begun.size(); ++i) {
        double w = 0, h = 0;
        if (std::sscanf(begun[i].args.c_str(), "%lf|%lf", &w, &h) != 2 || (w == 0 && h == 0))
            std::sscanf(begun[i].options.c_str(), "width=%lf height=%lf", &w, &h);
        int kind = w > h ? 1 : 0;
        if (i < ended.size() && ended[i].options == "rotate=90")
            kind = 2;
        kinds.push_back(kind);
    }
    return kinds;
}

} // namespace pdf_test
