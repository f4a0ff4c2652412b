#!/usr/bin/env python3
"""host.py: a small host of the Date Time String User Function Library.

It loads the library with ctypes, lists its catalog, and for each text on
the command line calls DTSToDateTimeW on it and DateTimeToSeconds on the
DateTime that comes back, checking every status; then it releases the
catalog. It prints what examples/host.c prints.

  python3 examples/host.py [--locale-library FILE] [--library FILE] [TEXT...]

It loads the library of the package folder that holds examples/ and,
first, the package's stand-in for the locale library (brennic-1-0.dll,
libbrennic-1-0.so) from locale-library/, as a host that has its own locale
library has it loaded: the library then uses that one. --locale-library
and --library name other files. The offsets and sizes are those of
include/dtstring.h.
"""
import ctypes
import itertools
import pathlib
import struct
import sys

# include/dtstring.h
UF_VALUE_DAY = 0
UF_VALUE_SECONDS = 4
UF_INVOCATION_RESULT_AREA = 2
UF_INVOCATION_FIRST_ARGUMENT = 30
UF_INVOCATION_SIZE = 38
UF_ARGUMENT_VALUE = 16
UF_ARGUMENT_SIZE = 24
UF_CATALOG_ENTRIES = 2
UF_CATALOG_ENTRY_SIZE = 44
UF_ENTRY_PROTOTYPE = 0
UF_ENTRY_TEMPLATE = 8
UF_ENTRY_DESCRIPTION = 16
UF_ENTRY_FUNCTION_INDEX = 32
UF_STATUS_OK = 0
UF_DTS_TO_DATE_TIME_W = 3
UF_DATE_TIME_TO_SECONDS = 7

WINDOWS = sys.platform == "win32"
PACKAGE = pathlib.Path(__file__).resolve().parent.parent
LIBRARY = PACKAGE / ("dtstring.dll" if WINDOWS else "libdtstring.so")
LOCALE_LIBRARY = PACKAGE / "locale-library" / ("brennic-1-0.dll" if WINDOWS else "libbrennic-1-0.so")


def bind(library):
    """The entry points this host calls, each with its exact C signature:
    ctypes takes an unset restype as int, which would cut the catalog's
    64-bit address."""
    signatures = {
        "UFInitialize": (ctypes.c_int32, []),
        "UFTerminate": (ctypes.c_int32, []),
        "UFGetVersion": (ctypes.c_uint16, []),
        "UF12GetFunctionDefinitions": (ctypes.c_void_p, []),
        "UF12CallFunction": (ctypes.c_int32, [ctypes.c_uint32, ctypes.c_void_p]),
    }
    functions = {}
    for name, (restype, argtypes) in signatures.items():
        function = getattr(library, name)
        function.restype = restype
        function.argtypes = argtypes
        functions[name] = function
    return functions


def load(address, offset, layout):
    """One field of a record at any address, little-endian."""
    return struct.unpack_from("<" + layout, ctypes.string_at(address + offset, struct.calcsize(layout)))[0]


def text_at(address):
    """A library text (UTF-16, NUL-terminated), or None for a null pointer."""
    if address == 0:
        return None
    units = []
    while (unit := load(address, 2 * len(units), "H")) != 0:
        units.append(unit)
    return struct.pack(f"<{len(units)}H", *units).decode("utf-16-le", "surrogatepass")


def list_catalog(header):
    """The index, prototype, template and description of each entry, up to
    the entry whose prototype is null."""
    entries = 0 if header is None else load(header, UF_CATALOG_ENTRIES, "Q")
    if entries == 0:
        sys.exit("host.py: the library gave no catalog")
    for position in itertools.count():
        entry = entries + position * UF_CATALOG_ENTRY_SIZE
        prototype = text_at(load(entry, UF_ENTRY_PROTOTYPE, "Q"))
        if prototype is None:
            break
        template = text_at(load(entry, UF_ENTRY_TEMPLATE, "Q"))
        description = text_at(load(entry, UF_ENTRY_DESCRIPTION, "Q"))
        print(f"{load(entry, UF_ENTRY_FUNCTION_INDEX, 'I')}  {prototype}")
        print(f"   template:    {'(none)' if template is None else template}")
        # Description lines begin with a tab, for the formula editor.
        print(f"   description: {'(none)' if description is None else description.lstrip(chr(9) + ' ')}")


def call(functions, index, node, invocation):
    """Calls function INDEX with the one argument node NODE, whose value
    the caller has written, and checks the status."""
    ctypes.memset(invocation, 0, UF_INVOCATION_SIZE)
    struct.pack_into("<Q", invocation, UF_INVOCATION_FIRST_ARGUMENT, ctypes.addressof(node))
    status = functions["UF12CallFunction"](index, ctypes.addressof(invocation))
    if status != UF_STATUS_OK:
        sys.exit(f"host.py: function {index} answered status {status}")


def evaluate(functions, text):
    """DTSToDateTimeW on TEXT, then DateTimeToSeconds on the DateTime."""
    units = ctypes.create_string_buffer(text.encode("utf-16-le") + b"\0\0")
    invocation = ctypes.create_string_buffer(UF_INVOCATION_SIZE)
    node = ctypes.create_string_buffer(UF_ARGUMENT_SIZE)

    # A String argument: the node's value is the text's address.
    struct.pack_into("<Q", node, UF_ARGUMENT_VALUE, ctypes.addressof(units))
    call(functions, UF_DTS_TO_DATE_TIME_W, node, invocation)
    day, seconds = struct.unpack_from("<ii", invocation, UF_INVOCATION_RESULT_AREA)

    # A DateTime argument: day and seconds in the node's value.
    struct.pack_into("<i", node, UF_ARGUMENT_VALUE + UF_VALUE_DAY, day)
    struct.pack_into("<i", node, UF_ARGUMENT_VALUE + UF_VALUE_SECONDS, seconds)
    call(functions, UF_DATE_TIME_TO_SECONDS, node, invocation)
    (hundredths,) = struct.unpack_from("<d", invocation, UF_INVOCATION_RESULT_AREA)
    print(f'"{text}": day {day}, seconds {seconds}, hundredths {hundredths:.0f}')


def main(arguments):
    paths = {"--library": LIBRARY, "--locale-library": LOCALE_LIBRARY}
    while len(arguments) > 1 and arguments[0] in paths:
        paths[arguments[0]], arguments = pathlib.Path(arguments[1]), arguments[2:]

    # 1. Load the library, its locale library first, and find its entry
    # points by name.
    try:
        ctypes.CDLL(str(paths["--locale-library"]))
        functions = bind(ctypes.CDLL(str(paths["--library"])))
    except (OSError, AttributeError) as error:
        sys.exit(f"host.py: {error}")
    if functions["UFGetVersion"]() != 0x0C00:
        sys.exit(f"host.py: interface version {functions['UFGetVersion']():#06x}, not 0x0C00")

    # 2. Start the library; 3. read the catalog; 4. call its functions.
    functions["UFInitialize"]()
    try:
        list_catalog(functions["UF12GetFunctionDefinitions"]())
        for text in arguments:
            evaluate(functions, text)
    finally:
        # 5. Release the catalog. ctypes unloads the library at exit.
        functions["UFTerminate"]()


if __name__ == "__main__":
    main(sys.argv[1:])
