/*
 * Keeps a group's child list and each child's parent pointer in step, so that a child sits in at
 * most one list. Insertion goes through insertObject, which first takes the child out of its old
 * group by way of remove; removeAt also relies on remove. Changes to membership or clip end in
 * changed(). The list order is the drawing order, which searches follow too.
 */
#include "platform/Group.h"

#include <algorithm>

namespace platform {

Group::~Group() {
    // Others may still hold a child through a shared_ptr; without this its parent pointer would
    // dangle.
    for (auto& c : children_) setParentOf(*c, nullptr);
}

void Group::insertObject(std::size_t index, std::shared_ptr<DisplayObject> child) {
    if (!child || child.get() == this) return;
    if (Group* old = child->parent()) {
        // Inserting into the same group moves it; adjust the index for the removal.
        if (old == this) {
            // With A, B, C, moving A to index 2 first lowers the index to 1, as taking A out
            // shifts the rest down; the result is B, A, C.
            auto at = indexOf(*child);
            if (at && *at < index) --index;
        }
        old->remove(*child);
    }
    // Clamped only now, since the removal above may have shortened this very list.
    index = std::min(index, children_.size());
    setParentOf(*child, this);
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    changed();
}

bool Group::remove(const DisplayObject& child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return false;
    // Keep the child alive until it is out of the list: erasing may drop the last owner.
    std::shared_ptr<DisplayObject> keep = std::move(*it);
    children_.erase(it);
    setParentOf(*keep, nullptr);
    changed();
    return true;
}

std::shared_ptr<DisplayObject> Group::removeAt(std::size_t index) {
    if (index >= children_.size()) return nullptr;
    // A copy, not a reference into the list: remove erases that slot, and the caller still needs
    // the child.
    std::shared_ptr<DisplayObject> child = children_[index];
    remove(*child);
    return child;
}

void Group::moveChildToFront(const DisplayObject& child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    // Shifts the later siblings down by one and keeps their order: moving A in A, B, C gives B, C,
    // A.
    if (it != children_.end()) std::rotate(it, it + 1, children_.end());
}

void Group::moveChildToBack(const DisplayObject& child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it != children_.end()) std::rotate(children_.begin(), it, it + 1);
}

void Group::removeAll() {
    std::vector<std::shared_ptr<DisplayObject>> old;
    // The list is empty before any parent is cleared, and the children are released only when old
    // goes out of scope.
    old.swap(children_);
    for (auto& c : old) setParentOf(*c, nullptr);
    changed();
}

std::optional<std::size_t> Group::indexOf(const DisplayObject& child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == &child) return i;
    }
    return std::nullopt;
}

std::shared_ptr<DisplayObject> Group::findById(std::string_view id, Search search) const {
    for (const auto& c : children_) {
        if (c->id() == id) return c;
        // Descends before looking at the next sibling, so a match inside an earlier group wins
        // over a later direct child.
        if (search == Search::Descendants && c->kind() == DisplayKind::Group) {
            if (auto found = static_cast<const Group&>(*c).findById(id, search)) return found;
        }
    }
    return nullptr;
}

void Group::setClip(std::optional<Bounds> clip) {
    clip_ = clip;
    changed();
}

Bounds Group::localBounds() const {
    bool any = false;
    Bounds box;
    for (const auto& c : children_) {
        // Maps the child's own box into the group's coordinates: with x = 10 and xScale = 2, a box
        // from 0 to 5 becomes 10 to 20.
        const Bounds b = Transform{}.child(c->x(), c->y(), c->xScale(), c->yScale()).apply(c->localBounds());
        // The first box replaces the default one; uniting with it would always pull the origin
        // into the result.
        box = any ? box.united(b) : b;
        any = true;
    }
    if (clip_ && any) box = box.intersected(*clip_);
    return box;
}

}  // namespace platform
