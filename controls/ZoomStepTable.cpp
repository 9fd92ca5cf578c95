/*
 * Scans kZoomSteps up or down for the first percentage strictly past the current one: 110 becomes
 * 125 or 100.
 */
#include "controls/ZoomStepTable.h"

int NextZoomStep(int current, bool larger) {
    if (larger) {
        for (int i = 0; i < kZoomPercentSteps; ++i) {
            if (kZoomSteps[i] > current)
                return kZoomSteps[i];
        }
        return current;
    }
    for (int i = kZoomPercentSteps - 1; i >= 0; --i) {
        if (kZoomSteps[i] < current)
            return kZoomSteps[i];
    }
    return current;
}
