// A file that another program cuts short while the store has it mapped: a read of the lost
// pages would end the program with a bus error (SIGBUS). The guard catches that fault for the
// store's mappings, puts zero pages in place of the lost ones and marks the mapping lost; the
// operation that read them then answers that the file is damaged, and the program goes on.
//
// A signal handler can reach only data at fixed addresses: the watched mappings are such a
// table, for the whole process. Faults outside them go to the handler that was there before.
#pragma once

#include <cstddef>

namespace wb::store {

class MappingGuard {
 public:
  MappingGuard() = default;
  ~MappingGuard() { forget(); }
  MappingGuard(const MappingGuard&) = delete;
  MappingGuard& operator=(const MappingGuard&) = delete;

  // Watches a mapping (in place of one watched before).
  void watch(const void* start, size_t length);
  void forget();
  // True once a read or write of the mapping found its pages gone.
  bool lost() const;

 private:
  int slot_ = -1;  // -1: not watched (or every slot taken)
};

}  // namespace wb::store
