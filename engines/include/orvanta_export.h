/* Calling convention and export marker shared by the two prime libraries. */
#ifndef ORVANTA_EXPORT_H
#define ORVANTA_EXPORT_H

/* The libraries were born on 32-bit Windows with stdcall; elsewhere the
   platform's C convention is the only one. */
#if defined(_WIN32) && !defined(_WIN64)
#  define ORVANTA_CALL __stdcall
#else
#  define ORVANTA_CALL
#endif

#if defined(_WIN32)
#  define ORVANTA_EXPORT __declspec(dllexport)
#else
#  define ORVANTA_EXPORT __attribute__((visibility("default")))
#endif

#endif
