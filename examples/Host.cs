// Host.cs: a small .NET host of the Date Time String User Function Library.
//
// It finds the library by P/Invoke, lists its catalog, and for each text
// on the command line calls DTSToDateTimeW on it and DateTimeToSeconds on
// the DateTime that comes back, checking every status; then it releases
// the catalog. It prints what examples/host.c prints.
//
//   Linux:   mcs -out:Host.exe examples/Host.cs && mono Host.exe [TEXT...]
//   Windows: csc /out:hostcs.exe examples\Host.cs && hostcs.exe [TEXT...]
//   options: [--locale-library FILE] [--library FILE]
//
// Built in the unpacked package folder, Host.exe lies beside the library,
// where the runtime looks for "dtstring" (libdtstring.so, dtstring.dll)
// first. It loads the package's stand-in for the locale library
// (brennic-1-0.dll, libbrennic-1-0.so) from locale-library/ before it, as
// a host that has its own locale library has it loaded: the library then
// uses that one. --locale-library names another file; --library loads a
// library file first, which "dtstring" then names when Host.exe has no
// library beside it.
//
// The records are built as include/dtstring.h gives them: byte offsets and
// sizes, every field read and written through Marshal at its offset, which
// is correct at any address. No struct is laid over a record.
using System;
using System.Globalization;
using System.IO;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using System.Text;

static class Host {
  // include/dtstring.h
  const int UF_VALUE_DAY = 0;
  const int UF_VALUE_SECONDS = 4;
  const int UF_INVOCATION_RESULT_AREA = 2;
  const int UF_INVOCATION_FIRST_ARGUMENT = 30;
  const int UF_INVOCATION_SIZE = 38;
  const int UF_ARGUMENT_VALUE = 16;
  const int UF_ARGUMENT_SIZE = 24;
  const int UF_CATALOG_ENTRIES = 2;
  const int UF_CATALOG_ENTRY_SIZE = 44;
  const int UF_CATALOG_ENTRY_COUNT = 9;
  const int UF_ENTRY_PROTOTYPE = 0;
  const int UF_ENTRY_TEMPLATE = 8;
  const int UF_ENTRY_DESCRIPTION = 16;
  const int UF_ENTRY_FUNCTION_INDEX = 32;
  const int UFStatusOk = 0;
  const uint UFDTSToDateTimeW = 3;
  const uint UFDateTimeToSeconds = 7;

  // The entry points this host calls, with their exact C signatures.
  [DllImport("dtstring", CallingConvention = CallingConvention.Cdecl)]
  static extern int UFInitialize();
  [DllImport("dtstring", CallingConvention = CallingConvention.Cdecl)]
  static extern int UFTerminate();
  [DllImport("dtstring", CallingConvention = CallingConvention.Cdecl)]
  static extern ushort UFGetVersion();
  [DllImport("dtstring", CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr UF12GetFunctionDefinitions();
  [DllImport("dtstring", CallingConvention = CallingConvention.Cdecl)]
  static extern int UF12CallFunction(uint index, IntPtr invocation);

  // Loading a file by path, the way each system's own loader does it.
  [DllImport("libdl.so.2")]
  static extern IntPtr dlopen(string path, int flags);
  [DllImport("libdl.so.2")]
  static extern IntPtr dlerror();
  [DllImport("kernel32", CharSet = CharSet.Unicode, SetLastError = true)]
  static extern IntPtr LoadLibraryW(string path);
  const int RTLD_NOW = 2;

  static readonly bool Windows = Environment.OSVersion.Platform == PlatformID.Win32NT;
  static readonly TextWriter Output = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false)) {
    NewLine = "\n"
  };

  class HostError : Exception {
    public HostError(string message) : base(message) {}
  }

  static void LoadFile(string path) {
    if (Windows) {
      if (LoadLibraryW(path) == IntPtr.Zero) {
        throw new HostError("cannot load " + path + ": Windows error " + Marshal.GetLastWin32Error());
      }
    } else if (dlopen(path, RTLD_NOW) == IntPtr.Zero) {
      throw new HostError(Marshal.PtrToStringAnsi(dlerror()));
    }
  }

  // A library text (UTF-16, NUL-terminated), or null for a null pointer.
  static string TextAt(IntPtr address) {
    return address == IntPtr.Zero ? null : Marshal.PtrToStringUni(address);
  }

  // The index, prototype, template and description of each entry, up to
  // the entry whose prototype is null.
  static void ListCatalog(IntPtr header) {
    IntPtr entries = header == IntPtr.Zero ? IntPtr.Zero : Marshal.ReadIntPtr(header, UF_CATALOG_ENTRIES);
    if (entries == IntPtr.Zero) {
      throw new HostError("the library gave no catalog");
    }
    for (int position = 0; position < UF_CATALOG_ENTRY_COUNT; ++position) {
      IntPtr entry = IntPtr.Add(entries, position * UF_CATALOG_ENTRY_SIZE);
      string prototype = TextAt(Marshal.ReadIntPtr(entry, UF_ENTRY_PROTOTYPE));
      if (prototype == null) {
        break;
      }
      string template = TextAt(Marshal.ReadIntPtr(entry, UF_ENTRY_TEMPLATE));
      string description = TextAt(Marshal.ReadIntPtr(entry, UF_ENTRY_DESCRIPTION));
      Output.WriteLine((uint)Marshal.ReadInt32(entry, UF_ENTRY_FUNCTION_INDEX) + "  " + prototype);
      Output.WriteLine("   template:    " + (template ?? "(none)"));
      // Description lines begin with a tab, for the formula editor.
      Output.WriteLine("   description: " + (description == null ? "(none)" : description.TrimStart('\t', ' ')));
    }
  }

  // Calls function INDEX with the one argument node NODE, whose value the
  // caller has written, and checks the status.
  static void Call(uint index, IntPtr node, IntPtr invocation) {
    for (int i = 0; i < UF_INVOCATION_SIZE; ++i) {
      Marshal.WriteByte(invocation, i, 0);
    }
    Marshal.WriteIntPtr(invocation, UF_INVOCATION_FIRST_ARGUMENT, node);
    int status = UF12CallFunction(index, invocation);
    if (status != UFStatusOk) {
      throw new HostError("function " + index + " answered status " + status);
    }
  }

  // DTSToDateTimeW on TEXT, then DateTimeToSeconds on the DateTime.
  static void Evaluate(string text) {
    IntPtr units = Marshal.StringToHGlobalUni(text);
    IntPtr invocation = Marshal.AllocHGlobal(UF_INVOCATION_SIZE);
    IntPtr node = Marshal.AllocHGlobal(UF_ARGUMENT_SIZE);
    try {
      for (int i = 0; i < UF_ARGUMENT_SIZE; ++i) {
        Marshal.WriteByte(node, i, 0);
      }
      // A String argument: the node's value is the text's address.
      Marshal.WriteIntPtr(node, UF_ARGUMENT_VALUE, units);
      Call(UFDTSToDateTimeW, node, invocation);
      int day = Marshal.ReadInt32(invocation, UF_INVOCATION_RESULT_AREA + UF_VALUE_DAY);
      int seconds = Marshal.ReadInt32(invocation, UF_INVOCATION_RESULT_AREA + UF_VALUE_SECONDS);

      // A DateTime argument: day and seconds in the node's value.
      Marshal.WriteInt32(node, UF_ARGUMENT_VALUE + UF_VALUE_DAY, day);
      Marshal.WriteInt32(node, UF_ARGUMENT_VALUE + UF_VALUE_SECONDS, seconds);
      Call(UFDateTimeToSeconds, node, invocation);
      double hundredths = BitConverter.Int64BitsToDouble(Marshal.ReadInt64(invocation, UF_INVOCATION_RESULT_AREA));
      Output.WriteLine("\"" + text + "\": day " + day + ", seconds " + seconds + ", hundredths " +
                       hundredths.ToString("F0", CultureInfo.InvariantCulture));
    } finally {
      Marshal.FreeHGlobal(node);
      Marshal.FreeHGlobal(invocation);
      Marshal.FreeHGlobal(units);
    }
  }

  static int Main(string[] arguments) {
    string folder = AppDomain.CurrentDomain.BaseDirectory;
    string localeLibrary = Path.Combine(folder, "locale-library", Windows ? "brennic-1-0.dll" : "libbrennic-1-0.so");
    string library = null;
    int first = 0;
    for (; first + 1 < arguments.Length; first += 2) {
      if (arguments[first] == "--locale-library") {
        localeLibrary = arguments[first + 1];
      } else if (arguments[first] == "--library") {
        library = arguments[first + 1];
      } else {
        break;
      }
    }
    try {
      // 1. Load the library, its locale library first; the runtime finds
      // the entry points by name at their first call, in Run.
      LoadFile(localeLibrary);
      if (library != null) {
        LoadFile(library);
      }
      Run(arguments, first);
      return 0;
    } catch (HostError error) {
      return Failed(error);
    } catch (DllNotFoundException error) {
      return Failed(error);
    } catch (EntryPointNotFoundException error) {
      return Failed(error);
    }
  }

  static int Failed(Exception error) {
    Output.Flush();
    Console.Error.WriteLine("Host: " + error.Message);
    return 1;
  }

  // Apart from Main, so that the runtime looks for "dtstring" only once
  // the files given are loaded: it may bind a method's calls when it
  // compiles the method.
  [MethodImpl(MethodImplOptions.NoInlining)]
  static void Run(string[] arguments, int first) {
    ushort version = UFGetVersion();
    if (version != 0x0C00) {
      throw new HostError("interface version 0x" + version.ToString("X4") + ", not 0x0C00");
    }

    // 2. Start the library; 3. read the catalog; 4. call its functions.
    UFInitialize();
    try {
      ListCatalog(UF12GetFunctionDefinitions());
      for (int i = first; i < arguments.Length; ++i) {
        Evaluate(arguments[i]);
      }
    } finally {
      // 5. Release the catalog. The runtime unloads the library at exit.
      UFTerminate();
      Output.Flush();
    }
  }
}
