// dialog_texts — every text of the dialog module as plain data: the message tables of the
// one-, two- and three-button dialogs by number, the kind titles, the start-up notices and the
// lines of the three fatal screens. Code page 437; a "" slot is a blank row.
// Owns no entry points (hittaDialogText is the module's lookup). Calls nothing.
#include "ui/dialog_texts.h"

// [SECTION] Message dialogs

const dialogTextStruct dialog1ValTexter[] = {
    {201, {"Kunde ej \x86terskapa inneh\x86llet i", "f\x94nstret!",
           "Fel vid l\x84sning fr\x86n enheten.", "Tyv\x84rr kommer f\x94nstret att \x94ppnas",
           "tomt."}},
    {207, {"Kunde ej spara f\x94nstren i", "sessionskatalogen!",
           "- Enheten \x84r kanske l\x86st, eller s\x86", "  \x84r det f\x94r lite utrymme p\x86",
           "  enheten!", "OBS! Om programmet avbryts g\x86r",
           "bilderna ej att h\x84mta tillbaka."}},
    {506, {"Kunde ej \x94ppna filen!", "Kolla att filen finns och att den",
           "inte \x84r f\x94rst\x94rd p\x86 n\x86got s\x84tt."}},
    {507, {"Filen har en felaktig File-Header!", "Kolla att filen inte \x84r f\x94rst\x94rd",
           "p\x86 n\x86got s\x84tt."}},
    {508, {"Filen har en felaktig Info-Header!", "Kolla att filen inte \x84r f\x94rst\x94rd",
           "p\x86 n\x86got s\x84tt."}},
    {509, {"Sorry! Men denna fil verkar vara en", "24 bitars bild, och det \x84r mer \x84n",
           "vad jag orkar med just nu."}},
    {510, {"Stopp!! Kom inte hit med packade", "bilder, och tro att jag ska packa",
           "upp dem \x86t dig."}},
    {511, {"Filen har en felaktig RGB-Struktur!", "Kolla att filen inte \x84r f\x94rst\x94rd",
           "p\x86 n\x86got s\x84tt."}},
    {512, {"Filen har felaktig Bitmap data!", "Kolla att filen inte \x84r f\x94rst\x94rd",
           "p\x86 n\x86got s\x84tt."}},
    {517, {"Filen tog slut innan all data var", "inl\x84st!",
           "Kolla att filen inte \x84r f\x94rst\x94rd", "p\x86 n\x86got s\x84tt."}},
    {518, {"Urklippet i denna fil \x84r st\x94rre \x84n", "vad jag klarar av att l\x84sa in."}},
    {519, {"Denna PX-Bitmap \x84r sparad utan en", "till\x84gsHeader. Denna header \x84r till",
           "f\x94r att jag ska kunna l\x84sa in dessa", "filer. S\x86 detta kommer ej att bli",
           "n\x86gon succe!"}},
    {520, {"Denna PX-Bitmap har en felaktig", "till\x84gsHeader!. Kolla att filen",
           "inte \x84r f\x94rst\x94rd p\x86 n\x86got s\x84tt."}},
    {526, {"Du m\x86ste ange n\x86got filnamn!"}},
    {527, {"Filen \x84r ingen PNG-bild!", "Kolla att filen inte \x84r f\x94rst\x94rd",
           "p\x86 n\x86got s\x84tt."}},
    {528, {"Filen har felaktig PNG data!", "Kolla att filen inte \x84r f\x94rst\x94rd",
           "p\x86 n\x86got s\x84tt."}},
    {529, {"Sorry! Men denna bild \x84r sparad", "interlaced, och det \x84r mer \x84n",
           "vad jag orkar med just nu."}},
    {530, {"Stopp!! Kom inte hit med bilder", "med fler \x84n 256 f\x84rger, och tro",
           "att jag ska trolla bort resten."}},
    {531, {"Bilden \x84r f\x94r stor!", "Jag klarar av h\x94gst 32767 x 32767",
           "punkter och filer p\x86 16 MB."}},
    {532, {"Filen \x84r ingen bild som jag kan", "\x94ppna! Jag \x94ppnar BMP-, PNG-,",
           "IMG- och PXB-filer."}},
    {533, {"Alla tolv f\x94nster \x84r upptagna!", "St\x84ng n\x86got f\x94nster och f\x94rs\x94k",
           "igen med resten av filerna."}},
    {540, {"Filen \x84r ingen GIMP-palett!", "En s\x86" "dan b\x94rjar med raden",
           "'GIMP Palette'.", "Kolla att filen inte \x84r f\x94rst\x94rd", "p\x86 n\x86got s\x84tt."}},
    {541, {"Filen \x84r ingen JASC-palett!", "En s\x86" "dan b\x94rjar med raderna",
           "'JASC-PAL' och '0100'.", "Kolla att filen inte \x84r f\x94rst\x94rd",
           "p\x86 n\x86got s\x84tt."}},
    {542, {"Filen har en felaktig f\x84rg!", "Varje f\x84rg ska vara tre tal fr\x86n",
           "0 till 255.", "Kolla att filen inte \x84r f\x94rst\x94rd", "p\x86 n\x86got s\x84tt."}},
    {543, {"Filen har en felaktig f\x84rg!", "Varje rad ska vara en f\x84rg skriven",
           "som rrggbb, till exempel ff8000.", "Kolla att filen inte \x84r f\x94rst\x94rd",
           "p\x86 n\x86got s\x84tt."}},
    {544, {"Filen \x84r ingen ACT-f\x84rgtabell!", "En s\x86" "dan fil \x84r 768 eller 772",
           "bytes l\x86ng."}},
    {545, {"Filen har ett felaktigt antal", "f\x84rger! Kolla att filen inte \x84r",
           "f\x94rst\x94rd p\x86 n\x86got s\x84tt."}},
    {546, {"Filen inneh\x86ller inga f\x84rger!", "Det finns inget att h\x84mta."}},
    {547, {"Ok\x84nt palettformat!", "Namnet ska sluta p\x86 .GPL, .PAL,", ".ACT eller .HEX."}},
    {548, {"OBS! Paletten har fler \x84n 256", "f\x84rger. Jag tar de 256 f\x94rsta och",
           "struntar i resten."}},
    {1401, {"Detta \x84r ej ett godk\x84nt namn!", "DOS \x84r lite k\x84nslig ibland..."}},
    {1403, {"Tyv\x84rr! Detta namn \x84r upptaget."}},
    {1404, {"Du m\x86ste ange n\x86got filnamn!"}},
    {1504, {"Kunde ej \x94ppna config filen!", "Kolla att filen finns och att den",
            "inte \x84r f\x94rst\x94rd p\x86 n\x86got s\x84tt."}},
    {1505, {"Kunde ej l\x84sa config filen!", "Kolla att inte filen \x84r f\x94rst\x94rd",
            "p\x86 n\x86got s\x84tt."}},
    {1506, {"Du m\x86ste ange n\x86got filnamn!"}},
    {1608, {"Kunde ej \x94ppna projektet!", "Kolla att filen finns och att den",
            "inte \x84r f\x94rst\x94rd p\x86 n\x86got s\x84tt."}},
    {1609, {"Kunde ej l\x84sa in projektet!", "Kolla att inte filen \x84r f\x94rst\x94rd",
            "p\x86 n\x86got s\x84tt."}},
    {1610, {"Projektet har en felaktig header!", "Kolla att inte filen \x84r f\x94rst\x94rd",
            "p\x86 n\x86got s\x84tt."}},
    {1619, {"Kunde ej h\x84mta objektet!", " - Det gick ej att \x94ppna filen."}},
    {1620, {"Kunde ej h\x84mta objektet!", " - Filen hade en felaktig", "   info-header."}},
    {1621, {"Kunde ej h\x84mta objektet!", " - Urklippet i filen var f\x94r stor."}},
    {1622, {"Kunde ej h\x84mta objektet!", " - Kunde ej l\x84sa in hela filen."}},
    {1623, {"Det finns faktiskt inget objekt med", "detta namn i denna kartong!"}},
    {1624, {"Kunde ej h\x84mta objektet!", " - Denna PX-Bitmapp \x84r sparad utan",
            "   till\x84gsHeader. Jag kan ej h\x84mta", "   s\x86" "dana filer."}},
    {1631, {"Du m\x86ste ange n\x86got objektnamn!"}},
    {1632, {"Du m\x86ste ange n\x86got filnamn!"}},
    {1633, {"Katalogens s\x94kv\x84g \x84r f\x94r l\x86ng!", "Projektets s\x94kv\x84g f\x86r ha h\x94gst",
            "79 tecken. V\x84lj en katalog med", "kortare s\x94kv\x84g f\x94r projektet."}},
    {1634, {"Projektfilens namn \x84r f\x94r l\x86ngt!", "Namnet f\x86r ha h\x94gst 12 tecken."}},
    {1701, {"Inget objekt med ovanst\x86" "ende namn", "hittades i denna kartong!"}},
    {1702, {"Du kan ej spara en PX-Palett inuti", "en PX-Fil!"}},
    {1707, {"Du m\x86ste ange n\x86got objektnamn!"}},
};
// sizeof works here because the array's size is known from its initialiser. The header declares
// the table without a size, so this division has to stay in the file that defines the table.
// Adding a message above changes the count by itself. The constant can be read from other files
// because the included header declares it extern first; a plain const at this level would be
// private to this file.
const int dialog1ValAnt = sizeof dialog1ValTexter / sizeof dialog1ValTexter[0];

// Some strings are cut in two, as in "r\x84" "dda", because a hex escape takes every hex digit
// that follows it: "\x84dda" would be read as one oversized character. The cut is needed whenever
// the next letter is a-f, A-F or a digit; "\x94ver" needs none, since v is no hex digit. The
// compiler joins the pieces, so they fill one slot. Slots without a string become nullptr, which
// ends the message: 1627 has text in slot 0 and nullptr in slots 1 to 6.
const dialogTextStruct dialog2ValTexter[] = {
    {101, {" * Sista Chansen!! *", "Avbryt nu eller f\x94rlora information",
           "som ej har sparats."}},
    {203, {"OBS!! Inneh\x86llet i det nuvarande", "f\x94nstret kommer ej att sparas.",
           "Detta beror p\x86 det fel som uppstod", "n\x84r f\x94nstret skapades."}},
    {501, {"OBS! Detta \x84r din sista chans att", "r\x84" "dda ej sparad information i det",
           "nuvarande f\x94nstret."}},
    {502, {"Inneh\x86llet i f\x94nstret, samt de", "nuvarande f\x84rgerna kommer att",
           "\x84ndras till den nya bilden."}},
    {513, {"Kunde ej spara filen!", "- Enheten \x84r f\x94rmodligen l\x86st!"}},
    {514, {"Kunde ej spara filen!", "- Troligen \x84r det f\x94r lite ledigt",
           "  utrymme p\x86 enheten!"}},
    {515, {"De nuvarande f\x84rgerna samt all", "block information kommer att bytas",
           "till den nya paletten."}},
    {516, {"De nuvarande f\x84rgerna kommer att", "bytas till de nya. All blockinfo",
           "kommer d\x84remot att bibeh\x86llas."}},
    {521, {"Kunde ej radera filen!"}},
    {522, {"\x8er du helt s\x84ker p\x86 att radera", "ovanst\x86" "ende fil!"}},
    {523, {"Kunde ej skapa katalogen!"}},
    {524, {"Vill du radera ovanst\x86" "ende katalog!", "OBS! Katalogen m\x86ste vara tom f\x94r",
           "att kunna raderas!"}},
    {525, {"Kunde ej radera katalogen!", "OBS! Du vet v\x84l att katalogen m\x86ste",
           "tom f\x94r att kunna raderas."}},
    {1402, {"En fil med ovanst\x86" "ende namn finns", "redan! Om du v\x84ljer att forts\x84tta",
            "kommer filen att skrivas \x94ver."}},
    {1501, {"Kunde ej spara config filen!", "- Enheten \x84r f\x94rmodligen l\x86st!"}},
    {1502, {"Kunde ej spara config filen!", "- Troligen \x84r det f\x94r lite ledigt",
            "  utrymme p\x86 enheten!"}},
    {1503, {"Samtliga inst\x84llningar \x84r nu p\x86 v\x84g", "att bytas! Vad ska du g\x94ra?"}},
    {1601, {"Kunde ej spara projektet!", "- Enheten \x84r f\x94rmodligen l\x86st!"}},
    {1602, {"Kunde ej spara projektet!", "- Troligen \x84r det f\x94r lite ledigt",
            "  utrymme p\x86 enheten!"}},
    {1605, {"Kunde ej spara objektet!", "- Du kan sorgligt nog inte spara",
            "  fler objekt av denna typ!"}},
    {1606, {"Kunde ej spara objektet!", "- Enheten \x84r kanske l\x86st, eller s\x86",
            "  \x84r det f\x94r lite utrymme p\x86", "  enheten!"}},
    {1607, {"Samtliga inst\x84llningar kommer att", "bytas n\x84r projektet \x94ppnas!"}},
    {1611, {"Kunde ej spara objektet!", "- Enheten \x84r f\x94rmodligen l\x86st!"}},
    {1614, {"Kunde ej spara objektet!", "- Du kan ej lagra fler objekt i", "  denna kartong!"}},
    {1615, {"Kunde ej spara objektet!", "- Namnet \x84r ogiltigt!", "  (Undvik 'Backslash (\\)')"}},
    {1616, {"Kunde ej spara objektet!", "- Troligen \x84r det f\x94r lite ledigt",
            "  utrymme p\x86 enheten!"}},
    {1625, {"Ska du radera ovanst\x86" "ende objekt!"}},
    {1626, {"Ska du kasta bort kartongen!", "OBS! Kartongen f\x86r inte inneh\x86lla",
            "n\x86gra objekt n\x84r den kastas."}},
    {1627, {"Kunde ej radera objektet!"}},
    {1628, {"Kunde ej radera kartongen!", "Hoppas du vet om att kartongen",
            "m\x86ste vara tom f\x94r att kunna", "raderas"}},
    {1629, {"Kunde ej radera alla listade", "objekt!"}},
    {1630, {"Ska du radera alla listade objekt", "i kartongen!"}},
    {1703, {"Kunde ej skapa PX-Filen!", "- Enheten \x84r f\x94rmodligen l\x86st!"}},
    {1704, {"Kunde ej skapa PX-Filen!", "- Troligen \x84r det f\x94r lite ledigt",
            "  utrymme p\x86 enheten!"}},
    {1705, {"Kunde ej skapa PX-Filens InfoFil!", "- Enheten \x84r f\x94rmodligen l\x86st!", "",
            "PX-Filen \x84r dock sparad. Men akta", "f\x94r ev objekt som ej kunde h\x84mtas."}},
    {1706, {"Kunde ej skapa PX-Filens InfoFil!", "- Troligen \x84r det f\x94r lite ledigt",
            "  utrymme p\x86 enheten!", "PX-Filen \x84r dock sparad. Men akta",
            "f\x94r ev objekt som ej kunde h\x84mtas."}},
};
// This is a number of entries, not of bytes, and it belongs to this table alone. Passing it to
// hittaDialogText together with a shorter table would let the search run past that table's end.
const int dialog2ValAnt = sizeof dialog2ValTexter / sizeof dialog2ValTexter[0];

// Blank slots keep related messages aligned. In 204 slot 3 is "", so its "OBS!" line stays in slot
// 4, at row 57 + 40 = 97, just as in 205, where slot 3 holds text. Writing nullptr instead of ""
// would end 204 after slot 2 and drop the warning. Messages 204, 205 and 206 fill all seven slots
// and so have no closing nullptr; a loop over the slots must also stop at kDialogRader. An eighth
// string does not compile.
const dialogTextStruct dialog3ValTexter[] = {
    {202, {"Kunde ej lagra det nuvarande", "f\x94nstrets inneh\x86ll p\x86 enheten!",
           "OBS! Om du v\x84ljer att forts\x84tta", "kommer inneh\x86llet att g\x86 f\x94rlorad."}},
    {204, {"Kunde ej lagra det nya f\x94nstrets", "inneh\x86ll p\x86 enheten!",
           "- Enheten \x84r f\x94rmodligen l\x86st!", "",
           "OBS! Om du v\x84ljer att forts\x84tta kan", "du ej beh\x86lla f\x94nstrets inneh\x86ll",
           "vid byte av f\x94nster eller liknande."}},
    {205, {"Kunde ej lagra det nya f\x94nstrets", "inneh\x86ll p\x86 enheten!",
           "- Troligen \x84r det f\x94r lite ledigt", "  utrymme p\x86 enheten!",
           "OBS! Om du v\x84ljer att forts\x84tta kan", "du ej beh\x86lla f\x94nstrets inneh\x86ll",
           "vid byte av f\x94nster eller liknande."}},
    {206, {"Programmet avslutades f\x94rra g\x86ngen", "utan att f\x94nstren st\x84ngdes!",
           "Vill du h\x84mta tillbaka bilderna?", "", "OBS! Om du v\x84ljer att avbryta f\x86r",
           "du fr\x86gan igen n\x84sta g\x86ng, men om", "du raderar \x84r bilderna borta."}},
    {901, {"Kunde ej spara config filen!", "- Enheten \x84r f\x94rmodligen l\x86st!", "",
           "OBS! Om du avslutar kommer inga", "inst\x84llningar att sparas."}},
    {902, {"Kunde ej spara config filen!", "- Troligen \x84r det f\x94r lite ledigt",
           "  utrymme p\x86 enheten!", "OBS! Om du avslutar kommer",
           "inst\x84llningar att f\x94rsvinna."}},
    {1603, {"Kunde ej spara projektet!", "- Enheten \x84r f\x94rmodligen l\x86st!", "",
            "OBS! Om du forts\x84tter kommer", "projektet ej att sparas."}},
    {1604, {"Kunde ej spara projektet!", "- Troligen \x84r det f\x94r lite ledigt",
            "  utrymme p\x86 enheten!", "OBS! Om du forts\x84tter kommer",
            "projektet att f\x94rsvinna."}},
    {1612, {"Kunde ej spara projektet!", "- Enheten \x84r f\x94rmodligen l\x86st!", "",
            "OBS! Om du avslutar kommer", "projektet ej att sparas."}},
    {1613, {"Kunde ej spara projektet!", "- Troligen \x84r det f\x94r lite ledigt",
            "  utrymme p\x86 enheten!", "OBS! Om du avslutar kommer",
            "projektet att f\x94rsvinna."}},
};
// A number stands in just one of the three message tables, so it fixes the set of buttons as well
// as the text: 1601 and 1603 both report a project that could not be saved, but 1601 is found only
// among the two-button messages and 1603 only here. Moving a message to another table therefore
// means changing the dialog call that uses it.
const int dialog3ValAnt = sizeof dialog3ValTexter / sizeof dialog3ValTexter[0];

// The order follows DLG_ERROR = 0, DLG_INFO = 1 and DLG_WARNING = 2 in ui/dialog.h, so index 2
// gives "VARNING!". Reordering either side alone would put the wrong title on a dialog, and a new
// kind needs a title here as well. An index outside 0 to 2 is out of bounds.
const char* const dialogTypRubrik[3] = {"Error Meddelande", "Information", "VARNING!"};

// [SECTION] Start-up notices

const dialogTextStruct initDialogTexter[] = {
    {401, {"Kunde ej l\x84sa Pixoras", "ikonfil!", "Detta \x84r en fil som kallas",
           "'PXICONER.PX' och ska finnas i", "samma katalog som programmet.",
           "Nu startas programmet utan", "n\x86gra ikoner."}},
    {903, {"Kunde ej l\x84sa konfigurations", "filen!", "Detta \x84r en fil som kallas",
           "'PX.CFG' och ska finnas i", "samma katalog som programmet.",
           "Nu startas programmet med", "standard inst\x84llningarna."}},
};
const int initDialogAnt = sizeof initDialogTexter / sizeof initDialogTexter[0];
// The step is 10 pixels except between slots 1 and 2, where it is 15 (200 to 215). That sets the
// two headline lines apart from the explanation, so a notice should keep its headline in slots 0
// and 1 and start the explanation in slot 2. The array has one row for each text slot; if
// kDialogRader grows without new values here, the added slots get row 0.
const int16_t initDialogRadY[kDialogRader] = {190, 200, 215, 225, 235, 245, 255};
// A knapp button takes its width from its len field, not from its label: ritaKropp draws a body
// len * 8 + 8 pixels wide, so len 10 for these ten characters gives 88. A longer label needs a
// larger len.
const char* const initDialogKnappText = "Uppfattat!";

// [SECTION] Fatal screens

const char* const initGraphErrorRubrik = "Grafik Init Error nr: %i";
// The numbers have gaps (5 and 8 are unused), and a number without an entry is shown with
// initGraphErrorOkand. A slot holds at most one %X and several hold none, so the mode number goes
// in slot by slot: message 2 needs it once in each of its two lines. With mode 0x101 the text
// reads "VESA mode 101h"; the h is part of the string.
const dialogTextStruct initGraphErrorTexter[] = {
    {1, {"Kan ej hitta n\x86gon VESA BIOS!"}},
    {2, {"Jag \x84r hemskt ledsen! Men ditt grafik kort st\x94" "der ej VESA mode %Xh.",
         "(VESA mode %Xh = 640x480, 256 f\x84rger)"}},
    {3, {"Trist! Din h\x86rdvara fungerar ej med VESA mode %Xh = 640x480, 256 f\x84rger.",
         "Troligen \x84r det fel monitor."}},
    {4, {"Stopp! F\x94r gammal VESA BIOS, m\x86ste vara 2.1 eller h\x94gre."}},
    {6, {"Kunde ej utf\x94ra VESA kommando - 8."}},
    {7, {"Kunde ej utf\x94ra VESA kommando - 1."}},
    {9, {"VESA f\x94nstrets storlek \x84r ej 64Kb."}},
    {10, {"VESA f\x94nstrets granularity \x84r st\x94rre \x84n 64Kb."}},
};
// There are 8 entries although the highest number is 10, so an error number cannot serve as an
// index: number 6 sits at index 4. Go through hittaDialogText.
const int initGraphErrorAnt = sizeof initGraphErrorTexter / sizeof initGraphErrorTexter[0];
// Kept outside the table, so hittaDialogText never returns it; the caller has to choose it when
// the lookup gives nullptr. Its nr of 0 is not searched for. Error number 0 also ends up here,
// since the table has no such entry.
const dialogTextStruct initGraphErrorOkand = {
    0, {"Ok\x84nt error!", "Detta error borde ej finnas. Mycket m\x84rkligt!!"}};
// The same sentence is stored as two halves in errorTangentRad for the graphics screens, so a
// change of wording belongs in both places.
const char* const initGraphErrorTangent =
    "Tryck p\x86 en tangent f\x94r att \x86terg\x86 till DOS.";

// The %i takes one int. Because the title carries the number, an error that falls back on the
// general text can still be told apart from others.
const char* const initErrorRubrik = "Init error nr: %i";
// These numbers are separate from those of initGraphErrorTexter: 2 means too little memory here
// but an unsupported video mode there, so the two tables cannot be merged or swapped. Slots start
// at row 205 and step by 10, so even a seventh line, at 205 + 60 = 265, stays above the closing
// lines at 280 and 290.
const dialogTextStruct initErrorTexter[] = {
    {1, {"Hittade ingen mus!", "Pixora kr\x84ver att en mus", "finns."}},
    {2, {"Minnet slut!", "F\x94rs\x94k frig\x94r mer minne", "och starta p\x86 nytt."}},
    {3, {"Device Error!!"}},
};
// The entries cover numbers 1 to 3. Number 4, for example, gives nullptr from the lookup and is
// shown with initErrorOkand.
const int initErrorAnt = sizeof initErrorTexter / sizeof initErrorTexter[0];
// Says much the same as initGraphErrorOkand but is broken into shorter lines, which land on rows
// 205, 215 and 225. The text does not wrap by itself, so each slot must be a finished line.
const dialogTextStruct initErrorOkand = {
    0, {"Ok\x84nt error!", "Detta error borde ej finnas.", "S\x86 konstigt det kan bli..."}};

// The number is all that tells one internal error from another, as the text below it is fixed.
// ui/knapp, for instance, uses 1 when ritaKnapp meets an unknown button type and 3 when
// gMarkeraKnapp does, so reusing a number would make reports ambiguous.
const char* const intErrorRubrik = "Internt error nr: %i";
// A single record rather than a table: it serves any number without a lookup, and its nr is only a
// filler. Its four lines take rows 205 to 235.
const dialogTextStruct intErrorText = {
    0, {"Dessa interna error \x84r ej ditt", "fel. Anteckna nummret och",
        "skriv ett klagobrev. Kanske", "kan problemet l\x94sas."}};
// Index 0 belongs on row 280 and index 1 on row 290. They are two halves of one sentence and must
// be drawn in that order.
const char* const errorTangentRad[2] = {"Tryck p\x86 en tangent f\x94r att",
                                        "\x86terg\x86 till DOS."};

// [SECTION] Lookup

const dialogTextStruct* hittaDialogText(const dialogTextStruct* tab, int ant, int nr) {
    // A plain scan from the front, so the tables need not be sorted, but with a duplicate number
    // only the first entry can be reached. In dialog1ValTexter, 506 is found at index 2. The
    // stored 16-bit nr is widened to int for the comparison, so a large argument is not cut down:
    // 65738 does not match 202. With ant 0 or less, tab is not read at all. The result points into
    // the constant table, so it stays valid for the whole run and must not be freed.
    for (int i = 0; i < ant; i++)
        if (tab[i].nr == nr) return &tab[i];
    // An unknown number is an ordinary outcome here, not an error, so a caller must test the
    // result before it reads rad. The fatal screens have their Okand records for this case; the
    // message dialogs and start-up notices have no such record among these texts.
    return nullptr;
}
