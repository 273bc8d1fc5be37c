// The rows of every opcode group. Each group's source defines its function;
// add_family_forms calls them all when the table is built. A new group adds
// its function here and its call in families.cpp.
#pragma once

class FormTable;

void add_family_forms(FormTable& table);

void add_line0_immediate_forms(FormTable& table);
void add_line0_bit_forms(FormTable& table);
void add_line1_3_forms(FormTable& table);
void add_line4_control_forms(FormTable& table);
void add_line4_single_forms(FormTable& table);
void add_line4_movem_forms(FormTable& table);
void add_line5_forms(FormTable& table);
void add_line6_forms(FormTable& table);
void add_line7_forms(FormTable& table);
void add_line8_forms(FormTable& table);
void add_line9_d_forms(FormTable& table);
void add_lineB_forms(FormTable& table);
void add_lineC_forms(FormTable& table);
void add_lineE_forms(FormTable& table);
