#pragma once

#include <QString>

namespace vexalo {

class DataSource;

// How the first of two folder roots lies to the second.
enum class RootRelation {
    Unrelated,
    Equal,     // the same folder, also through a link, ".." or a second mount of it
    Inside,    // the first lies below the second
    Contains,  // the second lies below the first
};

// Compares by resolved path and by device and inode, so that no alias hides a relation. A path
// that does not exist yet is placed by its nearest existing folder and the names below it.
RootRelation rootRelation(const QString& first, const QString& second);
RootRelation rootRelation(const DataSource& first, const DataSource& second);

// Why two roots cannot be synchronised with each other; empty when they are unrelated.
QString rootRelationProblem(const DataSource& left, const DataSource& right);

} // namespace vexalo
