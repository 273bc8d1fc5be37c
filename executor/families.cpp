/*
 * Passes the table to one group after another; the order settles no binding, since a word claimed
 * by two rows aborts instead of going to the later one.
 */
#include "executor/families.h"

void add_family_forms(FormTable& table) {
    add_line0_immediate_forms(table);
    add_line0_bit_forms(table);
    add_line1_3_forms(table);
    add_line4_control_forms(table);
    add_line4_single_forms(table);
    add_line4_movem_forms(table);
    add_line5_forms(table);
    add_line6_forms(table);
    add_line7_forms(table);
    add_line8_forms(table);
    add_line9_d_forms(table);
    add_lineB_forms(table);
    add_lineC_forms(table);
    add_lineE_forms(table);
}
