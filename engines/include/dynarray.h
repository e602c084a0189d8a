/* DynArray: the array of signed 32-bit integers that crosses the library
   boundary. The caller's variable points at the first element; the element
   count (int32) lies just before it and a reference count (int32) before that.
   A null pointer is the empty array. All blocks live on the C allocator, so a
   block made on one side of the boundary can be resized or freed on the other. */
#ifndef ORVANTA_DYNARRAY_H
#define ORVANTA_DYNARRAY_H

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Header in front of the elements; 8 bytes, so the elements stay 8-aligned. */
typedef struct DynArrayHeader {
    int32_t refCount;
    int32_t length;
} DynArrayHeader;

static inline DynArrayHeader *DynArrayHeaderOf(int32_t *elements)
{
    return (DynArrayHeader *)((char *)elements - sizeof(DynArrayHeader));
}

/* Number of elements; 0 for the empty (null) array. */
static inline int32_t DynArrayLength(const int32_t *elements)
{
    return elements ? ((const DynArrayHeader *)((const char *)elements - sizeof(DynArrayHeader)))->length : 0;
}

/* Releases the array and sets the variable to null. */
static inline void DynArrayFree(int32_t **array)
{
    if (*array) {
        free(DynArrayHeaderOf(*array));
        *array = NULL;
    }
}

/* Sets the length to n, keeping the first elements and zeroing new ones.
   A length of 0 or less frees the array. Returns 1 on success; on failure
   (no memory, or a length too large) returns 0 and leaves the array as it was. */
static inline int DynArraySetLength(int32_t **array, int32_t n)
{
    if (n <= 0) {
        DynArrayFree(array);
        return 1;
    }
    if ((size_t)n > (SIZE_MAX - sizeof(DynArrayHeader)) / sizeof(int32_t))
        return 0;
    int32_t old = DynArrayLength(*array);
    void *block = *array ? (void *)DynArrayHeaderOf(*array) : NULL;
    DynArrayHeader *header = (DynArrayHeader *)realloc(block, sizeof(DynArrayHeader) + (size_t)n * sizeof(int32_t));
    if (!header)
        return 0;
    int32_t *elements = (int32_t *)(header + 1);
    if (n > old)
        memset(elements + old, 0, (size_t)(n - old) * sizeof(int32_t));
    header->refCount = 1;
    header->length = n;
    *array = elements;
    return 1;
}

#ifdef __cplusplus
}
#endif

#endif
