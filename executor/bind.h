// Binding a row to handlers specialised per form.
//
// A row whose handler depends on its operands' modes names a binder instead
// of one handler. An operation is a class with a static member template
// `run` over the modes of the row's <ea> operands (in operand order); the
// binder gives the instantiation for one form's modes:
//
//   template <class S> struct Add {                     // ADD <ea>,Dn
//       template <Mode M> static void run(MC68K& cpu, uint16_t opcode);
//   };
//   t.add({..., .operands = {ea(modes::all), dx()}, .bind = bind_mode<Add<Word>>});
//
// Every mode is instantiated; only the accepted ones are ever bound.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "executor/form_table.h"
#include "executor/modes.h"
#include "executor/size.h"

namespace bind_detail {

template <class Op, std::size_t... I>
constexpr std::array<Handler, sizeof...(I)> one_mode(std::index_sequence<I...>) {
    return {&Op::template run<static_cast<Mode>(I)>...};
}

template <class Op, std::size_t... I>
constexpr std::array<Handler, sizeof...(I)> two_modes(std::index_sequence<I...>) {
    return {&Op::template run<static_cast<Mode>(I / mode_count), static_cast<Mode>(I % mode_count)>...};
}

}  // namespace bind_detail

// One <ea> operand: Op::run<M>.
template <class Op>
Handler bind_mode(Mode first, Mode) {
    static constexpr auto handlers = bind_detail::one_mode<Op>(std::make_index_sequence<mode_count>{});
    return handlers[static_cast<int>(first)];
}

// Two <ea> operands: Op::run<Source, Destination>.
template <class Op>
Handler bind_modes(Mode first, Mode second) {
    static constexpr auto handlers =
        bind_detail::two_modes<Op>(std::make_index_sequence<mode_count * mode_count>{});
    return handlers[static_cast<int>(first) * mode_count + static_cast<int>(second)];
}

// One <ea> operand in each size of a size field: the binders of Op<Byte>,
// Op<Word> and Op<Long>.
template <template <class> class Op>
constexpr std::array<Binder, 3> bind_sizes() {
    return {bind_mode<Op<Byte>>, bind_mode<Op<Word>>, bind_mode<Op<Long>>};
}
