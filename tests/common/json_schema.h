#pragma once
// A check of JSON values against a JSON Schema, for the small part of the standard the schema files of the
// exports (docs/schemas) use: type (one name or a list: "integer", "number", "string", "boolean", "null",
// "object", "array"), properties, required, additionalProperties (false or a schema), items, minimum,
// maximum and enum; "$schema", "title" and "description" are notes. Any other keyword is a problem of its
// own, so a schema can never ask for more than is checked.

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

namespace testutil {

// The problems of value against schema, each after the path of the value it is about ("[3].force: ...");
// empty when the value is valid.
QStringList schemaProblems(const QJsonValue& value, const QJsonObject& schema);

}  // namespace testutil
