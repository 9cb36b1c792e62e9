// The splash's picture from a cabinet: the entry to show, with its
// numbered variants, and the picture read from it.
//
// Variants. A name with an extension (a '.' after its first character;
// the last such '.') has variants named stem + number + '.' + extension
// ("S.bmp": "S1.bmp", "S2.bmp", ...), probed from 1 until one does not
// open. With k variants found, the time in seconds modulo k + 1 picks: 0
// the named entry, n the n-th variant. The named entry must open, or
// nothing is shown, whatever variants there are.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class ClStreamCab;
class wxImage;

// Stem and extension; false without an extension.
bool SfcSplashSplitName(const std::string& name, std::string* stem, std::string* extension);
std::string SfcSplashVariantName(const std::string& stem, int number, const std::string& extension);
// The entry to show ("" when the named one does not open); opens answers
// whether an entry of that name opens.
std::string SfcSplashChooseEntry(const std::string& name, const std::function<bool(const std::string&)>& opens,
                                 uint64_t seconds);
// The entry to show from the cabinet at cabinet (a Windows-style path),
// probing with stream (which is left open on the last entry probed); *flag
// as ClStreamCab::Open gives it.
std::string SfcSplashCabEntry(ClStreamCab* stream, const char* cabinet, const char* name, int* flag,
                              uint64_t seconds);
// The picture of the entry chosen at seconds in the cabinet at cabinet
// (a Windows-style path); false when there is none or it does not read.
// *chosen (when given) is the entry read.
bool SfcSplashImageFromCab(const char* cabinet, const char* name, uint64_t seconds, wxImage* image,
                           std::string* chosen = nullptr);
