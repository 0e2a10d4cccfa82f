// Writes and reads the save record with the .NET binary formatter, so the tests can check that
// the game's own reader and writer agree with it in both directions.
//   mono LittleOrbit.exe read SAVE OUT          writes the record's members to OUT as name=value
//   mono LittleOrbit.exe write SAVE LIBRARY IN  writes the record given in IN (name=value lines);
//                                               LIBRARY "-" keeps this assembly's own name
// Values travel through UTF-8 files rather than arguments and the console, whose encoding
// depends on the locale. The assembly is built as "LittleOrbit" so that the stock formatter,
// without a binder, finds the class named in the files the game writes.

using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class gameDataSerialize {
    public bool boolFirstTime;
    public int intLevels;
    public string strLanguage;
    public bool boolHint;
    public float floatSpeed;
    public int intCategory;
    public bool boolCapsOn;
    public bool boolSounds;
    public bool boolNarration;
}

// Stamps another library name on the class, as a build of the record in another assembly would.
sealed class LibraryName : SerializationBinder {
    readonly string name;
    public LibraryName(string name) { this.name = name; }
    public override Type BindToType(string assemblyName, string typeName) { return null; }
    public override void BindToName(Type type, out string assemblyName, out string typeName) {
        assemblyName = name;
        typeName = null;
    }
}

public static class Program {
    const string Null = "<null>";
    static readonly CultureInfo Invariant = CultureInfo.InvariantCulture;

    static string Text(bool b) { return b ? "true" : "false"; }

    static void Read(string save, string output) {
        gameDataSerialize r;
        using (var f = File.OpenRead(save)) {
            r = (gameDataSerialize)new BinaryFormatter().Deserialize(f);
        }
        var lines = new List<string> {
            "boolFirstTime=" + Text(r.boolFirstTime),
            "intLevels=" + r.intLevels.ToString(Invariant),
            "strLanguage=" + (r.strLanguage ?? Null),
            "boolHint=" + Text(r.boolHint),
            "floatSpeed=" + r.floatSpeed.ToString("R", Invariant),
            "intCategory=" + r.intCategory.ToString(Invariant),
            "boolCapsOn=" + Text(r.boolCapsOn),
            "boolSounds=" + Text(r.boolSounds),
            "boolNarration=" + Text(r.boolNarration),
        };
        File.WriteAllLines(output, lines, new UTF8Encoding(false));
    }

    static void Write(string save, string library, string input) {
        var r = new gameDataSerialize();
        foreach (var line in File.ReadAllLines(input, new UTF8Encoding(false))) {
            int eq = line.IndexOf('=');
            string name = line.Substring(0, eq), value = line.Substring(eq + 1);
            switch (name) {
            case "boolFirstTime": r.boolFirstTime = value == "true"; break;
            case "intLevels": r.intLevels = int.Parse(value, Invariant); break;
            case "strLanguage": r.strLanguage = value == Null ? null : value; break;
            case "boolHint": r.boolHint = value == "true"; break;
            case "floatSpeed": r.floatSpeed = float.Parse(value, Invariant); break;
            case "intCategory": r.intCategory = int.Parse(value, Invariant); break;
            case "boolCapsOn": r.boolCapsOn = value == "true"; break;
            case "boolSounds": r.boolSounds = value == "true"; break;
            case "boolNarration": r.boolNarration = value == "true"; break;
            default: throw new ArgumentException("unknown member " + name);
            }
        }
        var formatter = new BinaryFormatter();
        if (library != "-") {
            formatter.Binder = new LibraryName(library);
        }
        using (var f = File.Create(save)) {
            formatter.Serialize(f, r);
        }
    }

    public static int Main(string[] args) {
        if (args.Length == 3 && args[0] == "read") {
            Read(args[1], args[2]);
            return 0;
        }
        if (args.Length == 4 && args[0] == "write") {
            Write(args[1], args[2], args[3]);
            return 0;
        }
        Console.Error.WriteLine("usage: LittleOrbit.exe read SAVE OUT | write SAVE LIBRARY IN");
        return 2;
    }
}
