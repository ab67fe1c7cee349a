#pragma once
// Whole files kept in memory under their mv::name and served again as input files whose readers
// copy straight out of memory. Blocks come from the cache's allocation function (the heap, or the
// scratch arena's temp_mem_alloc_sp) and live while the cache or any file made from it holds
// them. Lookups compare name hashes only; the first entry added under a name wins. Main thread.

#include "morvane/boost_fwd.h"

namespace mv {

class binary_reader;
class input_file;
class name;

class input_file_cache;

typedef boost::function<boost::shared_ptr<void>(int size)> input_file_cache_allocator;

boost::shared_ptr<input_file_cache> create_input_file_cache(
    const input_file_cache_allocator& allocate);

// Copies the next `size` bytes of `source` into a new block and adds it under `name` (also when
// that name is cached already). Raises x_argument for a negative size, x_eof when the source is
// shorter, std::bad_alloc when the allocator gives no block; nothing is added then.
void cache_file(input_file_cache& cache, const name& file_name, binary_reader& source, int size);

// The first file cached under a name with the same hash, or an empty pointer (not a failure).
boost::shared_ptr<input_file> open_cached_file(const input_file_cache& cache,
                                               const name& file_name);

}  // namespace mv
