// A counted hold on a ListTextCellShape (InListTextCell.h): the cells of a
// column and the list instances that hand the shapes on from page to page
// hold it, and the last one to let go deletes it. The count is a plain one:
// a run's cells are made, written and freed on the one thread that formats
// its pages, and an atomic count on every cell of every row cost as much as
// the rest of making the cell's row.
#pragma once

#include <cstddef>

class ListTextCellShape;

class ListTextCellShapeRef {
public:
    ListTextCellShapeRef() = default;
    // Holds a shape just made (or none).
    explicit ListTextCellShapeRef(ListTextCellShape* pShape);
    ListTextCellShapeRef(const ListTextCellShapeRef& other);
    ListTextCellShapeRef(ListTextCellShapeRef&& other) noexcept : m_pShape(other.m_pShape) { other.m_pShape = nullptr; }
    ListTextCellShapeRef& operator=(const ListTextCellShapeRef& other);
    ListTextCellShapeRef& operator=(ListTextCellShapeRef&& other) noexcept;
    ~ListTextCellShapeRef();

    ListTextCellShape* get() const { return m_pShape; }
    ListTextCellShape& operator*() const { return *m_pShape; }
    ListTextCellShape* operator->() const { return m_pShape; }
    bool operator==(std::nullptr_t) const { return m_pShape == nullptr; }

private:
    void Release();

    ListTextCellShape* m_pShape = nullptr;
};
