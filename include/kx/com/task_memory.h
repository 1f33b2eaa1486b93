#pragma once
// Task memory: buffers handed across the interface, freed by the receiver.
#include <cstddef>

void* CoTaskMemAlloc(size_t size);
void* CoTaskMemRealloc(void* p, size_t size);
void CoTaskMemFree(void* p);
