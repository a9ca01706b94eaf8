# The types of the compiled module ohmpair, for editors and type checkers.
from typing import Any, Dict, Iterable, Iterator, List, Optional, Sequence, SupportsFloat, Tuple, Union, overload

__version__: str

# A number, or a text in ohmpair-list's notation ("4k7", "3.3V", "1%", "1/3").
_Number = Union[SupportsFloat, str]
# Part values: a list of numbers and texts, one of them, or a text as
# --exclude takes it ("4k7,10k").
_Values = Union[Iterable[_Number], _Number]
# (min, max), an end of None open; or a text as --range takes it ("10..1M").
_Range = Union[Tuple[Optional[_Number], Optional[_Number]], Sequence[Optional[_Number]], str]

lowest_target: float
highest_target: float
lowest_network_target: float
highest_network_target: float

class Pair:
    _fields: Tuple[str, str, str, str, str]
    __match_args__: Tuple[str, str, str, str, str]
    @property
    def first_ohms(self) -> float: ...
    @property
    def second_ohms(self) -> float: ...
    @property
    def total_ohms(self) -> float: ...
    @property
    def error_ohms(self) -> float: ...
    @property
    def error_percent(self) -> float: ...
    def astuple(self) -> Tuple[float, float, float, float, float]: ...
    def _asdict(self) -> Dict[str, float]: ...
    def __iter__(self) -> Iterator[float]: ...
    def __len__(self) -> int: ...
    def __getitem__(self, index: int) -> float: ...
    def __hash__(self) -> int: ...

class NetworkRow:
    _fields: Tuple[str, str, str, str, str, str, str, str]
    __match_args__: Tuple[str, str, str, str, str, str, str, str]
    @property
    def network(self) -> str: ...
    @property
    def values(self) -> List[float]: ...
    @property
    def resistors(self) -> int: ...
    @property
    def total_ohms(self) -> float: ...
    @property
    def error_ohms(self) -> float: ...
    @property
    def error_percent(self) -> float: ...
    @property
    def min_ohms(self) -> float: ...
    @property
    def max_ohms(self) -> float: ...
    def _asdict(self) -> Dict[str, Any]: ...
    def __iter__(self) -> Iterator[Any]: ...
    def __len__(self) -> int: ...
    def __getitem__(self, index: int) -> Any: ...
    def __hash__(self) -> int: ...

class DividerRow:
    _fields: Tuple[str, ...]
    __match_args__: Tuple[str, ...]
    @property
    def r1_ohms(self) -> float: ...
    @property
    def r2_ohms(self) -> float: ...
    @property
    def actual_ratio(self) -> float: ...
    @property
    def error(self) -> float: ...
    @property
    def error_percent(self) -> float: ...
    @property
    def min_ratio(self) -> float: ...
    @property
    def max_ratio(self) -> float: ...
    # With vin=...; else None. A feedback divider has its output across it.
    @property
    def current_amps(self) -> Optional[float]: ...
    @property
    def r1_watts(self) -> Optional[float]: ...
    @property
    def r2_watts(self) -> Optional[float]: ...
    # With resistors above 2, each arm's network as networks() writes it; else "".
    # The last two fields: rows of the same totals from other parts differ.
    @property
    def r1_network(self) -> str: ...
    @property
    def r2_network(self) -> str: ...
    def _asdict(self) -> Dict[str, Union[float, str, None]]: ...
    def __iter__(self) -> Iterator[Union[float, str, None]]: ...
    def __len__(self) -> int: ...
    def __getitem__(self, index: int) -> Union[float, str, None]: ...
    def __hash__(self) -> int: ...

class FeedbackRow(DividerRow):
    @property
    def vout(self) -> float: ...
    @property
    def actual_vout(self) -> float: ...
    @property
    def min_vout(self) -> float: ...
    @property
    def max_vout(self) -> float: ...
    @property
    def vout_error(self) -> float: ...
    @property
    def vout_error_percent(self) -> float: ...
    @property
    def current_amps(self) -> float: ...
    @property
    def r1_watts(self) -> float: ...
    @property
    def r2_watts(self) -> float: ...

class GainRow:
    _fields: Tuple[str, ...]
    __match_args__: Tuple[str, ...]
    @property
    def r1_ohms(self) -> float: ...
    @property
    def r2_ohms(self) -> float: ...
    @property
    def actual_gain(self) -> float: ...
    @property
    def error(self) -> float: ...
    @property
    def error_percent(self) -> float: ...
    @property
    def min_gain(self) -> float: ...
    @property
    def max_gain(self) -> float: ...
    # With resistors above 2, each arm's network as networks() writes it; else "".
    # The last two fields: rows of the same totals from other parts differ.
    @property
    def r1_network(self) -> str: ...
    @property
    def r2_network(self) -> str: ...
    def _asdict(self) -> Dict[str, Union[float, str]]: ...
    def __iter__(self) -> Iterator[Union[float, str]]: ...
    def __len__(self) -> int: ...
    def __getitem__(self, index: int) -> Union[float, str]: ...
    def __hash__(self) -> int: ...

class ResistorRatioRow:
    _fields: Tuple[str, ...]
    __match_args__: Tuple[str, ...]
    @property
    def r1_ohms(self) -> float: ...
    @property
    def r2_ohms(self) -> float: ...
    @property
    def actual_r1_r2(self) -> float: ...
    @property
    def error(self) -> float: ...
    @property
    def error_percent(self) -> float: ...
    @property
    def min_r1_r2(self) -> float: ...
    @property
    def max_r1_r2(self) -> float: ...
    # With resistors above 2, each arm's network as networks() writes it; else "".
    # The last two fields: rows of the same totals from other parts differ.
    @property
    def r1_network(self) -> str: ...
    @property
    def r2_network(self) -> str: ...
    def _asdict(self) -> Dict[str, Union[float, str]]: ...
    def __iter__(self) -> Iterator[Union[float, str]]: ...
    def __len__(self) -> int: ...
    def __getitem__(self, index: int) -> Union[float, str]: ...
    def __hash__(self) -> int: ...

def series_names() -> List[str]: ...
@overload
def series(name: str) -> List[float]: ...
@overload
def series(*, mantissas: _Values) -> List[float]: ...
@overload
def series(name: Iterable[_Number]) -> List[float]: ...
def read_target(text: str) -> float: ...
def pairs(
    target: _Number,
    series: Union[str, Iterable[_Number]] = "E48",
    parallel: bool = False,
    ordered: bool = True,
    mantissas: Optional[_Values] = None,
) -> List[Pair]: ...
@overload
def networks(
    target: _Number,
    resistors: int = 2,
    best: int = 10,
    series: str = "E48",
    values: Optional[_Values] = None,
    exclude: _Values = (),
    range: _Range = (1.0, 1e7),
    only: Optional[str] = None,
    tolerances: Optional[Iterable[Optional[_Number]]] = None,
    quantities: Optional[Iterable[Optional[int]]] = None,
    each_once: bool = False,
    tolerance: Optional[_Number] = None,
    rank: Optional[str] = None,
) -> List[NetworkRow]: ...
@overload
def networks(
    target: Iterable[_Number],
    resistors: int = 2,
    best: int = 10,
    series: str = "E48",
    values: Optional[_Values] = None,
    exclude: _Values = (),
    range: _Range = (1.0, 1e7),
    only: Optional[str] = None,
    tolerances: Optional[Iterable[Optional[_Number]]] = None,
    quantities: Optional[Iterable[Optional[int]]] = None,
    each_once: bool = False,
    tolerance: Optional[_Number] = None,
    rank: Optional[str] = None,
) -> List[List[NetworkRow]]: ...
def divider(
    ratio: _Number,
    series: str = "E96",
    total: _Range = (1e3, 1e6),
    best: int = 10,
    values: Optional[_Values] = None,
    exclude: _Values = (),
    range: _Range = (1.0, 1e7),
    r2: Optional[_Range] = None,
    tolerance: Optional[_Number] = None,
    vin: Optional[_Number] = None,
    tolerances: Optional[Iterable[Optional[_Number]]] = None,
    quantities: Optional[Iterable[Optional[int]]] = None,
    each_once: bool = False,
    r1: Optional[_Range] = None,
    impedance: Optional[_Number] = None,
    all_scales: bool = False,
    rank: Optional[str] = None,
    resistors: int = 2,
) -> List[DividerRow]: ...
def feedback(
    vout: _Number,
    vref: Union[_Number, Tuple[_Number, _Number]],
    series: str = "E96",
    total: _Range = (1e3, 1e6),
    best: int = 10,
    values: Optional[_Values] = None,
    exclude: _Values = (),
    range: _Range = (1.0, 1e7),
    r2: Optional[_Range] = None,
    tolerance: Optional[_Number] = None,
    vin: Optional[_Number] = None,
    tolerances: Optional[Iterable[Optional[_Number]]] = None,
    quantities: Optional[Iterable[Optional[int]]] = None,
    each_once: bool = False,
    r1: Optional[_Range] = None,
    impedance: Optional[_Number] = None,
    all_scales: bool = False,
    rank: Optional[str] = None,
    resistors: int = 2,
    vref_tolerance: Optional[_Number] = None,
) -> List[FeedbackRow]: ...
def read_stock(text: str, name: str = "values") -> Dict[str, List[Any]]: ...
def gain(
    gain: _Number,
    series: str = "E96",
    total: _Range = (1e3, 1e6),
    best: int = 10,
    values: Optional[_Values] = None,
    exclude: _Values = (),
    range: _Range = (1.0, 1e7),
    r2: Optional[_Range] = None,
    tolerance: Optional[_Number] = None,
    vin: None = None,
    tolerances: Optional[Iterable[Optional[_Number]]] = None,
    quantities: Optional[Iterable[Optional[int]]] = None,
    each_once: bool = False,
    r1: Optional[_Range] = None,
    impedance: Optional[_Number] = None,
    all_scales: bool = False,
    rank: Optional[str] = None,
    resistors: int = 2,
) -> List[GainRow]: ...
def inverting_gain(
    gain: _Number,
    series: str = "E96",
    total: _Range = (1e3, 1e6),
    best: int = 10,
    values: Optional[_Values] = None,
    exclude: _Values = (),
    range: _Range = (1.0, 1e7),
    r2: Optional[_Range] = None,
    tolerance: Optional[_Number] = None,
    vin: None = None,
    tolerances: Optional[Iterable[Optional[_Number]]] = None,
    quantities: Optional[Iterable[Optional[int]]] = None,
    each_once: bool = False,
    r1: Optional[_Range] = None,
    impedance: Optional[_Number] = None,
    all_scales: bool = False,
    rank: Optional[str] = None,
    resistors: int = 2,
) -> List[GainRow]: ...
def resistor_ratio(
    ratio: _Number,
    series: str = "E96",
    total: _Range = (1e3, 1e6),
    best: int = 10,
    values: Optional[_Values] = None,
    exclude: _Values = (),
    range: _Range = (1.0, 1e7),
    r2: Optional[_Range] = None,
    tolerance: Optional[_Number] = None,
    vin: None = None,
    tolerances: Optional[Iterable[Optional[_Number]]] = None,
    quantities: Optional[Iterable[Optional[int]]] = None,
    each_once: bool = False,
    r1: Optional[_Range] = None,
    impedance: Optional[_Number] = None,
    all_scales: bool = False,
    rank: Optional[str] = None,
    resistors: int = 2,
) -> List[ResistorRatioRow]: ...
