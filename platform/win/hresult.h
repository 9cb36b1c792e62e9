// HRESULTs and Win32 error codes with their Windows numbers, and the
// thread's last error.
//
// The last error is thread-local, as on Windows. The platform layer sets it
// from errno with SetLastErrorFromErrno() after a failing host call, so that
// code above can turn it into HRESULT_FROM_WIN32 as it always did.
#pragma once

#include "platform/win/types.h"

// The signed cast makes the top bit the sign, so a code held in an unsigned type is judged
// correctly too: 0x80004005 is negative and fails, 1 (S_FALSE) succeeds.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

// The failure codes are above the largest signed 32-bit value, so they are written as unsigned
// literals and cast here with their bits kept.
constexpr HRESULT MakeHresult(uint32_t v) { return static_cast<HRESULT>(v); }

constexpr HRESULT S_OK = 0;
// A success that differs from S_OK: a test with == S_OK takes it for a failure, SUCCEEDED does
// not.
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHresult(0x80004001);
constexpr HRESULT E_NOINTERFACE = MakeHresult(0x80004002);
constexpr HRESULT E_POINTER = MakeHresult(0x80004003);
constexpr HRESULT E_ABORT = MakeHresult(0x80004004);
constexpr HRESULT E_FAIL = MakeHresult(0x80004005);
constexpr HRESULT E_UNEXPECTED = MakeHresult(0x8000FFFF);
// The 0x8007 codes are Win32 errors in HRESULT form: this one equals
// HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), with 5 in the low 16 bits.
constexpr HRESULT E_ACCESSDENIED = MakeHresult(0x80070005);
constexpr HRESULT E_HANDLE = MakeHresult(0x80070006);
// The low part is 14, ERROR_OUTOFMEMORY. ENOMEM maps to ERROR_NOT_ENOUGH_MEMORY (8) instead, which
// becomes 0x80070008, so a comparison with this constant does not match it.
constexpr HRESULT E_OUTOFMEMORY = MakeHresult(0x8007000E);
// 0x57 is 87, so this is also what ERROR_INVALID_PARAMETER converts to.
constexpr HRESULT E_INVALIDARG = MakeHresult(0x80070057);
// The system's own code for a server file or class-object entry point that is missing.
constexpr HRESULT CO_E_SERVER_FILE_MISSING = MakeHresult(0x80004014);
constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHresult(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHresult(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHresult(0x80040154);
constexpr HRESULT REGDB_E_READREGDB = MakeHresult(0x80040150);
constexpr HRESULT CO_E_CLASSSTRING = MakeHresult(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = MakeHresult(0x800401F8);
constexpr HRESULT DISP_E_EXCEPTION = MakeHresult(0x80020009);

// Storage errors have facility 3. Up to 0x80030070 the low part repeats a Win32 number, as 0x70 is
// 112, ERROR_DISK_FULL. HRESULT_FROM_WIN32 does not produce these codes: it sets facility 7, so
// error 5 gives 0x80070005 and not STG_E_ACCESSDENIED.
constexpr HRESULT STG_E_INVALIDFUNCTION = MakeHresult(0x80030001);
constexpr HRESULT STG_E_FILENOTFOUND = MakeHresult(0x80030002);
constexpr HRESULT STG_E_PATHNOTFOUND = MakeHresult(0x80030003);
constexpr HRESULT STG_E_TOOMANYOPENFILES = MakeHresult(0x80030004);
constexpr HRESULT STG_E_ACCESSDENIED = MakeHresult(0x80030005);
constexpr HRESULT STG_E_INVALIDHANDLE = MakeHresult(0x80030006);
constexpr HRESULT STG_E_INSUFFICIENTMEMORY = MakeHresult(0x80030008);
constexpr HRESULT STG_E_INVALIDPOINTER = MakeHresult(0x80030009);
constexpr HRESULT STG_E_NOMOREFILES = MakeHresult(0x80030012);
constexpr HRESULT STG_E_WRITEFAULT = MakeHresult(0x8003001D);
constexpr HRESULT STG_E_READFAULT = MakeHresult(0x8003001E);
constexpr HRESULT STG_E_SHAREVIOLATION = MakeHresult(0x80030020);
constexpr HRESULT STG_E_LOCKVIOLATION = MakeHresult(0x80030021);
constexpr HRESULT STG_E_FILEALREADYEXISTS = MakeHresult(0x80030050);
constexpr HRESULT STG_E_INVALIDPARAMETER = MakeHresult(0x80030057);
constexpr HRESULT STG_E_MEDIUMFULL = MakeHresult(0x80030070);
// From here on the low part is the storage facility's own number and must not be read as a Win32
// error: STG_E_CANTSAVE carries 0x103, which is 259, the number of ERROR_NO_MORE_ITEMS.
constexpr HRESULT STG_E_INVALIDHEADER = MakeHresult(0x800300FB);
constexpr HRESULT STG_E_INVALIDNAME = MakeHresult(0x800300FC);
constexpr HRESULT STG_E_UNKNOWN = MakeHresult(0x800300FD);
constexpr HRESULT STG_E_UNIMPLEMENTEDFUNCTION = MakeHresult(0x800300FE);
constexpr HRESULT STG_E_INVALIDFLAG = MakeHresult(0x800300FF);
constexpr HRESULT STG_E_INUSE = MakeHresult(0x80030100);
constexpr HRESULT STG_E_NOTCURRENT = MakeHresult(0x80030101);
constexpr HRESULT STG_E_REVERTED = MakeHresult(0x80030102);
constexpr HRESULT STG_E_CANTSAVE = MakeHresult(0x80030103);
constexpr HRESULT STG_E_OLDFORMAT = MakeHresult(0x80030104);
constexpr HRESULT STG_E_OLDDLL = MakeHresult(0x80030105);
constexpr HRESULT STG_E_SHAREREQUIRED = MakeHresult(0x80030106);
constexpr HRESULT STG_E_NOTFILEBASEDSTORAGE = MakeHresult(0x80030107);
constexpr HRESULT STG_E_DOCFILECORRUPT = MakeHresult(0x80030109);
// The top bit is clear, so SUCCEEDED holds although the value is not S_OK.
constexpr HRESULT STG_S_CONVERTED = 0x00030200;

// Win32 error codes (the ones the system and this layer use).
constexpr DWORD ERROR_SUCCESS = 0;
// The same value as ERROR_SUCCESS, so the two names cannot both be cases of one switch.
constexpr DWORD NO_ERROR = 0;
constexpr DWORD ERROR_INVALID_FUNCTION = 1;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_DATA = 13;
// A second code for lack of memory; Win32ErrorFromErrno gives 8, not this one.
constexpr DWORD ERROR_OUTOFMEMORY = 14;
constexpr DWORD ERROR_INVALID_DRIVE = 15;
constexpr DWORD ERROR_CURRENT_DIRECTORY = 16;
constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_WRITE_PROTECT = 19;
constexpr DWORD ERROR_NOT_READY = 21;
constexpr DWORD ERROR_CRC = 23;
constexpr DWORD ERROR_SEEK = 25;
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_READ_FAULT = 30;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_LOCK_VIOLATION = 33;
constexpr DWORD ERROR_HANDLE_EOF = 38;
// ENOSPC maps to ERROR_DISK_FULL (112), so a test for a full disk that knows only this code misses
// errors that come from errno.
constexpr DWORD ERROR_HANDLE_DISK_FULL = 39;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_BAD_NETPATH = 53;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_CANNOT_MAKE = 82;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_BROKEN_PIPE = 109;
constexpr DWORD ERROR_OPEN_FAILED = 110;
constexpr DWORD ERROR_BUFFER_OVERFLOW = 111;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_CALL_NOT_IMPLEMENTED = 120;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
constexpr DWORD ERROR_BAD_PATHNAME = 161;
constexpr DWORD ERROR_BUSY = 170;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_MORE_DATA = 234;
constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
constexpr DWORD ERROR_DIRECTORY = 267;
constexpr DWORD ERROR_NOT_OWNER = 288;
constexpr DWORD ERROR_IO_INCOMPLETE = 996;
constexpr DWORD ERROR_NOACCESS = 998;
constexpr DWORD ERROR_CANTOPEN = 1011;
constexpr DWORD ERROR_CANTREAD = 1012;
constexpr DWORD ERROR_CANTWRITE = 1013;
constexpr DWORD ERROR_REGISTRY_CORRUPT = 1015;
constexpr DWORD ERROR_KEY_DELETED = 1018;
// The list is not in numeric order from here, so look a number up in the whole list before adding
// it.
constexpr DWORD ERROR_BADKEY = 1010;
constexpr DWORD ERROR_BADDB = 1009;
constexpr DWORD ERROR_INVALID_FLAGS = 1004;
constexpr DWORD ERROR_UNRECOGNIZED_VOLUME = 1005;
constexpr DWORD ERROR_FILE_INVALID = 1006;
constexpr DWORD ERROR_NOT_FOUND = 1168;
constexpr DWORD ERROR_CANCELLED = 1223;
constexpr DWORD ERROR_CANT_RESOLVE_FILENAME = 1921;
constexpr DWORD ERROR_TIMEOUT = 1460;

// 0x80070000 with the error's low 16 bits for a positive error, the value
// itself otherwise (so a value that is already an HRESULT passes through).
constexpr HRESULT HRESULT_FROM_WIN32(DWORD err)
{
    // Error 2 gives 0x80070002 and 0 stays S_OK. A value with the top bit set is negative as an
    // HRESULT and is returned as it is. Success codes above 0 do not pass through: S_FALSE would
    // be taken for error 1 and become 0x80070001.
    return static_cast<HRESULT>(err) <= 0 ? static_cast<HRESULT>(err)
                                          : static_cast<HRESULT>((err & 0x0000FFFFu) | 0x80070000u);
}

constexpr HRESULT MAKE_HRESULT(unsigned sev, unsigned fac, unsigned code)
{
    // Severity 1, facility 7 and code 5 give 0x80070005. The parts are not masked, so a code above
    // 0xFFFF would spill into the facility bits.
    return static_cast<HRESULT>((static_cast<uint32_t>(sev) << 31) | (static_cast<uint32_t>(fac) << 16) |
                                static_cast<uint32_t>(code));
}
// Gives 5 for 0x80070005. The facility is lost, so the number is a Win32 error only when
// HRESULT_FACILITY is 7.
constexpr unsigned HRESULT_CODE(HRESULT hr) { return static_cast<uint32_t>(hr) & 0xFFFFu; }
// For 0x80070005 the shift leaves 0x8007 and the mask drops the severity bit, which gives 7. The
// unsigned cast keeps the sign from being shifted in.
constexpr unsigned HRESULT_FACILITY(HRESULT hr) { return (static_cast<uint32_t>(hr) >> 16) & 0x1FFFu; }

// Read it only after a call has reported failure, and before the next call that may set it: a
// success need not clear it, as CloseHandle shows.
DWORD GetLastError();
void SetLastError(DWORD err);
// Maps a host errno value to the nearest Win32 error code.
DWORD Win32ErrorFromErrno(int err);
// Sets the last error from errno (or from the given errno value).
void SetLastErrorFromErrno();
// For an error that was returned or saved, when errno itself may have changed since.
void SetLastErrorFromErrno(int err);
