#pragma once
// Reading the small molecules of a pathway's BioPAX export by plain text search, and the
// character-reference decoding that their display names get.

#include <string>
#include <string_view>
#include <vector>

namespace metaweave::SMPDB {

/// The distinct display names of the small molecules of a BioPAX (RDF/XML) document, in the
/// order of their first appearance. A small molecule is the text from a "<bp:SmallMolecule rdf"
/// to a "</bp:SmallMolecule>" (a SmallMoleculeReference is none), the n-th start paired with the
/// n-th end; its name is the text after its first "<bp:displayName …>" up to the next "<",
/// decoded by decode_display_name and trimmed. A block without both displayName tags gives no
/// name. Fails with LayoutError, naming `smpdb_id`, when the start and end tags do not pair up.
std::vector<std::string> small_molecule_names(std::string_view document,
                                              const std::string& smpdb_id);

/// A display name with one kind of character reference decoded: every "&#946;" as "β" where
/// there is one, else every "&#945;" as "α", else "&#947;" as "γ", else "&#948;" as "δ"; else,
/// where the name holds "&#", the text from its first "&" through its first ";" decoded with
/// decode_character_references and put in place of every occurrence of that text. Every other
/// reference stays as it was written.
std::string decode_display_name(std::string name);

/// `text` with its HTML character references decoded: "&#NNN;" and "&#xHH;" (the ";" may be
/// left out), with the code points that HTML reads otherwise (0, 0x80 to 0x9F as
/// windows-1252, surrogates and values past U+10FFFF), and the named references of HTML 4
/// ("&amp;", "&beta;", …) with their ";". A reference that these rules do not know stays as
/// it was written.
std::string decode_character_references(std::string_view text);

}  // namespace metaweave::SMPDB
