#pragma once
// A form's primary file kept by the data layer: priming, inserting and updating through the file's relation
// manager (so linked rows follow), deleting with its restrict and cascade rules. The form has asked the user
// already, so the delete does not ask again.

#include "runtime/RelationManager.h"
#include "ui/PrimaryFile.h"

namespace ui {

class RelationPrimaryFile : public PrimaryFile {
public:
    explicit RelationPrimaryFile(runtime::RelationManager& relation) : relation_(relation) {}

    Level PrimeRecord(bool keepBuffer) override;
    void CancelPrime() override;
    Level Insert() override;
    Level Update() override;
    Level Delete() override;

private:
    runtime::RelationManager& relation_;
};

} // namespace ui
