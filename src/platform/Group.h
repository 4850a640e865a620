#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/DisplayObject.h"

namespace platform {

// A display object that holds others. Children are drawn in order (the last on top) and hit-tested
// in reverse order. A group owns its children; inserting a child that has a parent moves it. The
// group's size is the box around all its children (visible or not). An optional clip box (in the
// group's coordinates) cuts drawing and hit tests of the children to it (scroll views use it).
class Group : public DisplayObject {
public:
    Group() : DisplayObject(DisplayKind::Group) {}
    ~Group() override;

    // Inserts on top and returns the child.
    template <class T>
    std::shared_ptr<T> insert(std::shared_ptr<T> child) {
        insertObject(children_.size(), child);
        return child;
    }
    // Inserts at index (0 is the bottom; clamped to the number of children).
    template <class T>
    std::shared_ptr<T> insert(std::size_t index, std::shared_ptr<T> child) {
        insertObject(index, child);
        return child;
    }
    // Makes a T from args and inserts it on top.
    template <class T, class... Args>
    std::shared_ptr<T> make(Args&&... args) {
        return insert(std::make_shared<T>(std::forward<Args>(args)...));
    }

    // False when child is not a child of this group.
    bool remove(const DisplayObject& child);
    // The removed child, or null when index is out of range.
    std::shared_ptr<DisplayObject> removeAt(std::size_t index);
    void removeAll();

    std::size_t numChildren() const { return children_.size(); }
    // Bottom to top.
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
    const std::shared_ptr<DisplayObject>& child(std::size_t index) const { return children_.at(index); }
    std::optional<std::size_t> indexOf(const DisplayObject& child) const;
    // Moves child above or below its siblings; nothing when it is not a child.
    void moveChildToFront(const DisplayObject& child);
    void moveChildToBack(const DisplayObject& child);
    // How far findById looks: among the children, or through the whole tree below (depth first).
    enum class Search { Children, Descendants };
    // The first child (in drawing order) with the id.
    std::shared_ptr<DisplayObject> findById(std::string_view id, Search search = Search::Children) const;

    void setClip(std::optional<Bounds> clip);
    const std::optional<Bounds>& clip() const { return clip_; }

    double width() const override { return localBounds().width(); }
    double height() const override { return localBounds().height(); }
    // The box around the children in the group's coordinates ({0,0,0,0} when empty).
    Bounds localBounds() const override;
    void draw(RenderContext& context, const Transform& parent, double parentAlpha) const override;
    const DisplayObject* findCover(RenderContext& context, const Transform& parent,
                                   double parentAlpha) const override;

private:
    void insertObject(std::size_t index, std::shared_ptr<DisplayObject> child);

    std::vector<std::shared_ptr<DisplayObject>> children_;
    std::optional<Bounds> clip_;
};

}  // namespace platform
