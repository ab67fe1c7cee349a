#pragma once
// Annotating failures with the text line they arose at, for the text and XML readers.

#include <boost/exception/errinfo_at_line.hpp>
#include <boost/exception/exception.hpp>
#include <boost/exception/info.hpp>

namespace mv {
namespace detail {

// Runs `operation`; a failure passing out of it gets boost::errinfo_at_line(line()) (the line
// reached by then) and goes on unchanged otherwise.
template <class Line, class Operation>
auto with_line(Line line, Operation operation) -> decltype(operation()) {
    try {
        return operation();
    } catch (boost::exception& failure) {
        failure << boost::errinfo_at_line(line());
        throw;
    }
}

}  // namespace detail
}  // namespace mv
