/*
 * Takes the grid's column and row counts from a design.
 */
#include "design/FlatGridIndex.h"

#include "design/Pattern.h"

void CFlatGridIndex::Init(const CPattern& design) {
    Init(design.GetColumnCount(), design.GetRowCount());
}
