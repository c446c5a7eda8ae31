/*
 * Turns dotted keys into nodes of a tree under one root. Missing nodes are created during the
 * walk, and each node gets its storage the first time it is used. Reads and writes go to that
 * storage, with the last component as the value name. Identity and factory are process-wide; Flush
 * drops the nodes so that later ones pick up a new factory.
 */
#include "plat/Preferences.h"

namespace plat {

namespace {
String company;
String product;
Preferences::ImpFactory factory = nullptr;
} // namespace

Preferences::Preferences() : TreeNode("") {}

Preferences& Preferences::Get() {
    static Preferences root;
    return root;
}

void Preferences::SetIdentity(const char* companyName, const char* productName) {
    company.Assign(companyName ? companyName : "");
    product.Assign(productName ? productName : "");
}

const String& Preferences::Company() {
    return company;
}

const String& Preferences::Product() {
    return product;
}

void Preferences::SetImpFactory(ImpFactory newFactory) {
    factory = newFactory;
}

// Walks up to the root without including it: a node "Window" under "UI" gives "UI.Window".
String Preferences::SectionOf(const TreeNode& node) {
    String section("");
    for (const TreeNode* at = &node; at != nullptr && at->Parent() != nullptr; at = at->Parent()) {
        section = section.IsEmpty() ? at->Name() : at->Name() + "." + section;
    }
    return section;
}

// Storage is made once and then kept, so a factory change affects only nodes that have none yet.
PreferencesImp* Preferences::ImpOf(TreeNode& node) {
    if (node.Imp() == nullptr) {
        node.SetImp(factory ? factory(node) : SystemImp(node));
    }
    return node.Imp();
}

PreferencesImp* Preferences::Resolve(const char* key, String& valueName) {
    const String text(key);
    std::size_t lastDot = 0;
    // With no dot, the value lives in the root's own storage.
    if (!text.ReverseFind('.', lastDot)) {
        valueName = text;
        return ImpOf(*this);
    }
    valueName = text.Mid(lastDot + 1);
    TreeNode* node = this;
    std::size_t start = 0;
    // For "UI.Bars.Show", lastDot is 7, the components are "UI" (0 to 2) and then "Bars" (3 to 7),
    // start ends at 8, and the value name is "Show". The inner scan always meets a dot, because
    // lastDot is at least start.
    while (start <= lastDot) {
        std::size_t dot = start;
        while (text[dot] != '.') {
            ++dot;
        }
        const String component = text.Mid(start, dot - start);
        TreeNode* child = node->FirstChildNode();
        // A match ignores case, so "ui" reuses a node "UI" rather than making a twin.
        while (child != nullptr && !child->Name().EqualsNoCase(component)) {
            child = child->NextSibling();
        }
        if (child == nullptr) {
            // A new node keeps the spelling of the first key that named it.
            child = new TreeNode(component.c_str());
            node->AddFirstChild(child);
        }
        node = child;
        start = dot + 1;
    }
    return ImpOf(*node);
}

bool Preferences::GetBool(const char* key, bool defaultValue) {
    // The value starts at the default, so a read that leaves it untouched returns the default.
    bool value = defaultValue;
    ReadBool(key, value);
    return value;
}

bool Preferences::ReadBool(const char* key, bool& value) {
    String name;
    return Resolve(key, name)->ReadBool(name.c_str(), value);
}

bool Preferences::ReadInt(const char* key, std::int32_t& value) {
    String name;
    return Resolve(key, name)->ReadInt(name.c_str(), value);
}

bool Preferences::ReadString(const char* key, String& value) {
    String name;
    return Resolve(key, name)->ReadString(name.c_str(), value);
}

bool Preferences::SetBool(const char* key, bool value) {
    String name;
    return Resolve(key, name)->WriteBool(name.c_str(), value);
}

bool Preferences::SetInt(const char* key, std::int32_t value) {
    String name;
    return Resolve(key, name)->WriteInt(name.c_str(), value);
}

bool Preferences::SetString(const char* key, const String& value) {
    String name;
    return Resolve(key, name)->WriteString(name.c_str(), value);
}

// Every node goes with its storage, so the next access rebuilds the nodes through the current
// factory.
void Preferences::Flush() {
    DestroySubtree();
}

} // namespace plat
