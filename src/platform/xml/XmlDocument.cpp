/*
 * Wraps pugixml so that its types stay out of the header: the document lives in Impl, and elements
 * carry an untyped pointer that NodeOf turns back into a node. A failed look-up gives an invalid
 * element, on which further calls return nothing, so look-ups can be chained unchecked.
 */
#include "platform/xml/XmlDocument.h"

#include <pugixml.hpp>

namespace engine {

namespace {

pugi::xml_node NodeOf(void* node) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(node)); }

}  // namespace

struct XmlDocument::Impl {
    pugi::xml_document doc;
};

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;

bool XmlDocument::Parse(std::string_view text, std::string* error) {
    const pugi::xml_parse_result result =
        impl_->doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (result) return true;
    // A failed parse can leave the nodes read so far in the tree; the reset drops them.
    impl_->doc.reset();
    if (error != nullptr) {
        *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
    }
    return false;
}

bool XmlDocument::Empty() const { return !impl_->doc.document_element(); }

XmlElement XmlDocument::FirstElement(std::string_view path) const {
    if (path.empty()) return XmlElement();
    const pugi::xml_node node = impl_->doc.first_element_by_path(std::string(path).c_str(), '/');
    // The type check rejects the document node itself, which pugixml returns for a path of just
    // "/".
    return node && node.type() == pugi::node_element ? XmlElement(node.internal_object()) : XmlElement();
}

std::optional<std::string> XmlDocument::Attribute(std::string_view path, std::string_view attribute) const {
    return FirstElement(path).Attribute(attribute);
}

std::string XmlElement::Name() const { return IsValid() ? NodeOf(node_).name() : std::string(); }

std::optional<std::string> XmlElement::Attribute(std::string_view name) const {
    if (!IsValid()) return std::nullopt;
    const pugi::xml_attribute attribute = NodeOf(node_).attribute(std::string(name).c_str());
    if (!attribute) return std::nullopt;
    // An attribute that is present but empty gives an empty string, not nullopt.
    return std::string(attribute.value());
}

XmlElement XmlElement::Child(std::string_view name) const {
    if (!IsValid()) return XmlElement();
    const pugi::xml_node child = NodeOf(node_).child(std::string(name).c_str());
    return child ? XmlElement(child.internal_object()) : XmlElement();
}

}  // namespace engine
