"""Models of the JSON documents that the media analyses write and that clients read.

Clients of every age validate these documents with the models of their time, so a new field must
be optional with a default of None: a document with the field then still validates with the older
models, and an older document validates with the newer ones.

`validate` and `dump` read and write a model whatever the major version of pydantic.
"""
from typing import Dict, List, Literal, Optional, Union

from pydantic import BaseModel, Field, conint

Count = conint(ge=0)


def validate(model, data):
    """DATA (a mapping) as MODEL, or pydantic's validation error."""
    if hasattr(model, "model_validate"):
        return model.model_validate(data)
    return model.parse_obj(data)


def dump(instance):
    """INSTANCE as plain JSON values, fields left unset included as None."""
    if hasattr(instance, "model_dump"):
        return instance.model_dump(mode="json")
    return instance.dict()


# ---- audiences --------------------------------------------------------------------------------

AudienceKind = Literal["SEED", "CUSTOM"]


class SeedAudience(BaseModel):
    kind: Literal["SEED"] = "SEED"
    audienceType: str
    audienceSize: Optional[Count] = None
    createdAt: str
    isEmpty: bool


class BaseAudienceReference(BaseModel):
    kind: Literal["BASE"] = "BASE"


class CustomAudienceReference(BaseModel):
    kind: Literal["CUSTOM"] = "CUSTOM"
    id: str


class SeedAudienceReference(BaseModel):
    kind: Literal["SEED"] = "SEED"
    audienceType: str


AudienceReference = Union[BaseAudienceReference, CustomAudienceReference, SeedAudienceReference]

FilterOperator = Literal["CONTAINS_ANY_OF", "CONTAINS_NONE_OF", "CONTAINS_ALL_OF", "EMPTY", "NOT_EMPTY"]


class AudienceFilter(BaseModel):
    attribute: str
    operator: FilterOperator
    values: Optional[List[str]] = None


class AudienceFilters(BaseModel):
    booleanOp: Literal["AND", "OR"]
    filters: List[AudienceFilter]


class AudienceCombinator(BaseModel):
    filters: Optional[AudienceFilters] = None
    operator: Literal["INTERSECT", "UNION", "DIFF"]
    sourceRef: AudienceReference


class LookalikeAudienceDefinition(BaseModel):
    kind: Literal["LOOKALIKE"] = "LOOKALIKE"
    excludeSeedAudience: Optional[bool] = None
    reach: conint(ge=1, le=100)
    sourceRef: AudienceReference


class RuleBasedAudienceDefinition(BaseModel):
    kind: Literal["RULE_BASED"] = "RULE_BASED"
    combine: Optional[List[AudienceCombinator]] = None
    filters: Optional[AudienceFilters] = None
    sourceRef: AudienceReference


class RemarketingAudienceDefinition(BaseModel):
    kind: Literal["REMARKETING"] = "REMARKETING"
    seedAudienceRef: SeedAudienceReference


AudienceDefinition = Union[LookalikeAudienceDefinition, RuleBasedAudienceDefinition, RemarketingAudienceDefinition]


class StalenessWarnings(BaseModel):
    missingCustomAudiences: List[str] = Field(default_factory=list)
    missingFilterAttributes: List[str] = Field(default_factory=list)
    missingFilterValues: List[str] = Field(default_factory=list)
    missingSeedAudiences: List[str] = Field(default_factory=list)


class CustomAudience(BaseModel):
    createdAt: str
    createdBy: str
    definition: AudienceDefinition
    doesAudienceDependOnLookalikeAudience: Optional[bool] = None
    id: str
    kind: Literal["CUSTOM"] = "CUSTOM"
    name: str
    sharedWith: Optional[List[str]] = None
    stalenessWarnings: Optional[StalenessWarnings] = None


class GetCustomAudiencesResult(BaseModel):
    audiences: List[CustomAudience]


class GetSeedAudiencesResult(BaseModel):
    audiences: List[SeedAudience]


# ---- data attributes --------------------------------------------------------------------------

class DataAttribute(BaseModel):
    values: List[str]
    value_type: Literal["NUMERIC_RANGE", "CATEGORICAL"]
    filters: List[FilterOperator]


class DataAttributesResult(BaseModel):
    attributes: Dict[str, DataAttribute]


# ---- insights ---------------------------------------------------------------------------------

class AggregationColumn(BaseModel):
    column: str
    possible_values: Optional[List[str]] = None


class Aggregation(BaseModel):
    id: str
    aggregation: List[AggregationColumn]
    audience_type: Optional[str] = None
    columns: List[str]
    rows: List[List[Union[str, float, int, None]]]


class AudienceInsights(BaseModel):
    audience_type: Optional[str] = None
    aggregations: List[Aggregation]


class ComputeInsightsResult(BaseModel):
    total_publisher: Optional[Count] = None
    audiences: List[AudienceInsights]


# ---- overlap ----------------------------------------------------------------------------------

class OverlapStatistics(BaseModel):
    audience_type: str
    advertiser_size: Optional[Count] = None
    advertiser_is_empty: bool
    overlap_size: Optional[Count] = None


class OverlapStatisticsResult(BaseModel):
    overlap_statistics: List[OverlapStatistics]


# ---- lookalike statistics ---------------------------------------------------------------------

class RocCurve(BaseModel):
    tpr: List[float]
    fpr: List[float]


class FilteredAudienceQuality(BaseModel):
    roc_curve: Optional[RocCurve] = None


class FilteredAudience(BaseModel):
    reach: conint(ge=1, le=100)
    size: Count
    quality: FilteredAudienceQuality


class ModelRocCurve(BaseModel):
    auc: float
    fpr: List[float]
    tpr: List[float]
    reach: Optional[float] = None
    test_set_size: Count
    test_set_positive_examples_size: Count


class ModelQuality(BaseModel):
    roc_curve: ModelRocCurve


class LookalikeAudienceStatisticsResult(BaseModel):
    addressable_audience_size: Count
    seed_audience_size: Count
    filtered_audiences: List[FilteredAudience]
    quality: ModelQuality


# ---- validation report ------------------------------------------------------------------------

CellErrorCode = Literal["EMPTY_CELL", "INTERNAL_VALIDATION_ERROR", "INVALID_NUMBER_FORMAT", "INVALID_INTEGER_FORMAT",
                        "INVALID_EMAIL_FORMAT", "INVALID_ISO_DATE_FORMAT", "INVALID_PHONE_E164_NUMBER",
                        "INVALID_FLOAT_FORMAT", "INVALID_SHA256_HEX_FORMAT", "INVALID_NUMERIC_RANGE"]
SchemaErrorCode = Literal["INTERNAL_VALIDATION_ERROR", "DUPLICATE_VALUES", "NOT_ENOUGH_COLUMNS_PROVIDED",
                          "TOO_MANY_COLUMNS_PROVIDED", "EMPTY_FILE"]
TableErrorCode = Literal["EMPTY_FILE", "INVALID_NUMBER_OF_ROWS"]


class CellLocation(BaseModel):
    column: Count
    row: Count


class CellError(BaseModel):
    code: CellErrorCode
    location: CellLocation
    message: str


class ColumnReport(BaseModel):
    column: Count
    numErrorsTotal: Count
    recordedErrors: List[CellError]


class DroppedRows(BaseModel):
    numInvalidRowsDropped: Count


class SchemaError(BaseModel):
    code: SchemaErrorCode
    message: str
    row: Count


class SchemaReport(BaseModel):
    numErrorsTotal: Count
    recordedErrors: List[SchemaError]


class TableError(BaseModel):
    code: TableErrorCode
    message: str


class TableReport(BaseModel):
    numErrorsTotal: Count
    recordedErrors: List[TableError]


class UniquenessLocation(BaseModel):
    columns: List[Count]
    row: Count


class UniquenessError(BaseModel):
    code: Literal["DUPLICATE_VALUES"]
    location: UniquenessLocation


class UniquenessReport(BaseModel):
    numErrorsTotal: Count
    recordedErrors: List[UniquenessError]


class ValidationReportV0(BaseModel):
    columns: List[ColumnReport]
    dropInvalidRows: Optional[DroppedRows] = None
    numInvalidRowsTotal: Count
    numRowsTotal: Count = 0
    originalFileSizeBytes: Optional[Count] = None
    outcome: Literal["PASSED", "FAILED"]
    schema_: SchemaReport = Field(alias="schema")
    table: TableReport
    uniqueness: Optional[UniquenessReport] = None


class ValidationReport(BaseModel):
    report: ValidationReportV0
    version: Literal["v0"]
