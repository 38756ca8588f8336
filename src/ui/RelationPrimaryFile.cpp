/*
 * Passes a form's record operations on to the relation manager and turns its integer results into
 * the form's levels.
 */
#include "ui/RelationPrimaryFile.h"

#include "runtime/ErrorClass.h"

namespace ui {

namespace {
// Every result but Benign becomes Notify, so the caller cannot tell other results apart.
Level levelOf(int result) {
    return result == runtime::Level::Benign ? Level::Benign : Level::Notify;
}
} // namespace

Level RelationPrimaryFile::PrimeRecord(bool keepBuffer) {
    return levelOf(relation_.Me().PrimeRecord(keepBuffer));
}

void RelationPrimaryFile::CancelPrime() {
    relation_.CancelAutoInc();
}

Level RelationPrimaryFile::Insert() {
    return levelOf(relation_.Me().Insert());
}

Level RelationPrimaryFile::Update() {
    return levelOf(relation_.Update());
}

Level RelationPrimaryFile::Delete() {
    return levelOf(relation_.Delete(false));
}

} // namespace ui
