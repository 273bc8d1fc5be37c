#include "executor/families.h"

void add_family_forms(FormTable& table) {
    add_line4_forms(table);
}
